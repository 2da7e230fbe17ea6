#include "common/ui/window_host.h"

#include <QApplication>
#include <QThread>

#include "common/run_hold.h"

namespace grainex::ui {

void synchronize(QObject& uiObject, const std::function<void()>& f)
{
    if (QThread::currentThread() == uiObject.thread())
        f();
    else
        QMetaObject::invokeMethod(&uiObject, f, Qt::BlockingQueuedConnection);
}

WindowHost::WindowHost(QObject& uiObject, WindowReports reports) : ui_(uiObject), reports_(std::move(reports)) {}

void WindowHost::beginRun()
{
    const bool stopped = terminated();
    CalcHost::beginRun();
    if (stopped)
        terminate();
}

void WindowHost::setProgress(std::int64_t n)
{
    CalcHost::setProgress(n);
    RunHold::reach(n, *this);
}

void WindowHost::log(const std::string& line)
{
    synchronize(ui_, [&] { reports_.log(line); });
}

void WindowHost::msgDlgErr(const std::string& text)
{
    synchronize(ui_, [&] { reports_.error(text); });
}

void WindowHost::warningTone(int, int)
{
    // The tone need not hold the calculation: it is queued, not waited for.
    QMetaObject::invokeMethod(
        &ui_, [] { QApplication::beep(); }, Qt::QueuedConnection);
}

}  // namespace grainex::ui
