#pragma once
// Reads a file on a thread of its own, as the calculations run: the read fills
// a load that the caller's functions share and reports through the worker's
// frame (log lines and error boxes reach the window on its thread); then the
// apply step puts the load in place on the window's thread. A window that
// closes while a read runs waits for it and drops the apply step.
#include <functional>
#include <utility>

#include "common/ui/worker.h"

namespace grainex::ui {

class FileReader : public Worker {
public:
    using Read = std::function<bool(CalcHost&)>;  // on the worker's thread; true when the file was read
    using Apply = std::function<void(bool)>;      // on the window's thread, with what the read returned

    FileReader(WindowReports reports, QObject* parent) : Worker("ThreadFile", std::move(reports), parent)
    {
        setRun([this] { succeeded_ = read_(host()); });
        setCleanup([this] {
            const Apply apply = std::exchange(apply_, nullptr);
            read_ = nullptr;
            apply(succeeded_);
        });
    }
    // The functions hold the load: the thread ends before they go.
    ~FileReader() override { stopAndWait(); }

    // Window's thread, while no read runs.
    void startRead(Read read, Apply apply)
    {
        read_ = std::move(read);
        apply_ = std::move(apply);
        succeeded_ = false;
        start();
    }

private:
    Read read_;
    Apply apply_;
    bool succeeded_ = false;
};

}  // namespace grainex::ui
