#pragma once
// The calculation frame of a window (the main window, a diagram window):
// what a calculation reports, from the window's thread or from a worker,
// reaches the window on its own thread through a blocking call, so the
// calculation goes on only once the window has shown it (an error box holds
// it until the user closes the box).
#include <QObject>

#include <functional>
#include <string>

#include "common/calc_host.h"

namespace grainex::ui {

// Runs f on the thread of uiObject and waits for it; at once when called there.
void synchronize(QObject& uiObject, const std::function<void()>& f);

// How the window shows the reports; each runs on the window's thread.
struct WindowReports {
    std::function<void(const std::string&)> log;    // one line of the message log
    std::function<void(const std::string&)> error;  // the modal error box
};

class WindowHost : public CalcHost {
public:
    WindowHost(QObject& uiObject, WindowReports reports);

    // A fresh start: STOP, failures and the progress are cleared.
    void restart() { CalcHost::beginRun(); }
    // The start of the calculation proper keeps a STOP pressed since the
    // worker started, so no press is lost.
    void beginRun() override;
    // A report may wait at a test's hold (app/ui/run_hold.h).
    void setProgress(std::int64_t n) override;
    void log(const std::string& line) override;
    void msgDlgErr(const std::string& text) override;
    void warningTone(int frequencyHz, int durationMs) override;

private:
    QObject& ui_;
    WindowReports reports_;
};

}  // namespace grainex::ui
