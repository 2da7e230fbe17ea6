#pragma once
// The frame a long calculation runs in: STOP flag, progress bar, message log,
// error boxes and the warning tone. The desktop program implements it on its
// worker thread, the batch tool on stderr, the tests with a recorder. It is the
// only route by which a calculation reports anything.
#include <atomic>
#include <cstdint>
#include <string>

#include "common/rank_group.h"

namespace grainex {

// What a calculation reports when STOP ended it.
inline constexpr const char* kTerminatedMessage = "calculations terminated";
// What an array that cannot be allocated reports.
inline constexpr const char* kAllocFailureMessage = "allocMem failure, stdatagen";

class CalcHost {
public:
    virtual ~CalcHost() = default;

    // A run begins: STOP, an earlier failure and the progress are cleared, so
    // one frame serves one run after another.
    virtual void beginRun()
    {
        stop_.store(false, std::memory_order_relaxed);
        failed_.store(false, std::memory_order_relaxed);
        setProgress(0);
    }

    // STOP, pressed by the user.
    bool terminated() const { return stop_.load(std::memory_order_relaxed); }
    void terminate() { stop_.store(true, std::memory_order_relaxed); }

    // A failure inside the run (such as exhausted memory): its reason goes to
    // the log and the run's other threads stop as they would on STOP. It is
    // not a STOP: the caller can tell the two apart.
    void fail(const std::string& reason)
    {
        log(reason);
        failed_.store(true, std::memory_order_relaxed);
    }
    bool failed() const { return failed_.load(std::memory_order_relaxed); }

    // Polled by the calculation loops, also from several threads at once.
    bool stopRequested() const { return terminated() || failed(); }

    // Progress is set by the thread that runs the calculation (a few times a
    // second, never per pair) and read by a display timer; both are plain
    // atomics, as the gauge's maximum and position.
    void setProgressMax(std::int64_t n) { progressMax_.store(n, std::memory_order_relaxed); }
    virtual void setProgress(std::int64_t n) { progress_.store(n, std::memory_order_relaxed); }
    std::int64_t progressMax() const { return progressMax_.load(std::memory_order_relaxed); }
    std::int64_t progress() const { return progress_.load(std::memory_order_relaxed); }

    // One whole line of the message log; may be called from any thread.
    virtual void log(const std::string& line) = 0;
    // A modal error message with one OK button; the calculation waits for it.
    virtual void msgDlgErr(const std::string& text) = 0;
    // A short audible warning; may be called from any calculation thread.
    virtual void warningTone(int frequencyHz, int durationMs) = 0;
    // The processes the calculation shares its work with.
    virtual RankGroup& ranks() { return singleProcess(); }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    std::atomic<std::int64_t> progressMax_{0};
    std::atomic<std::int64_t> progress_{0};
};

}  // namespace grainex
