#include "common/ui/worker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "common/run_hold.h"

namespace grainex::ui {

class Worker::Thread : public QThread {
public:
    explicit Thread(Worker& worker) : worker_(worker) {}

protected:
    void run() override { worker_.runHandlers(); }

private:
    Worker& worker_;
};

Worker::Worker(const QString& name, WindowReports reports, QObject* parent)
    : QObject(parent), host_(*this, std::move(reports)), thread_(std::make_unique<Thread>(*this))
{
    setObjectName(name);
    // Emitted from the worker's thread as it ends; queued onto the window's.
    connect(thread_.get(), &QThread::finished, this, &Worker::finishRun, Qt::QueuedConnection);
}

Worker::~Worker()
{
    stopAndWait();
}

void Worker::start()
{
    // The thread of the previous run has left its handlers; let it end fully.
    thread_->wait();
    host_.restart();
    active_ = true;
    cleanupDropped_ = false;
    thread_->start();
}

void Worker::terminate()
{
    host_.terminate();
    RunHold::wake();
}

void Worker::runHandlers()
{
    for (const Handler* handler : {&beforeRun_, &run_, &afterRun_})
        if (*handler)
            (*handler)();
}

void Worker::finishRun()
{
    thread_->wait();
    if (!active_ || cleanupDropped_)
        return;
    active_ = false;
    if (cleanup_)
        cleanup_();
}

void Worker::stopAndWait()
{
    if (!active_)
        return;
    cleanupDropped_ = true;
    terminate();
    while (!thread_->wait(QDeadlineTimer(20)))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    active_ = false;
}

}  // namespace grainex::ui
