#pragma once
// A seam for the tests of the stop signals. With GRAINEX_HOLD_AT_PROGRESS=P
// (or P:K) in its environment, the batch tool's calculation that first
// reports a progress of P or more waits at that report until K stop signals
// (one unless K is given) have stopped it. It writes "held at progress N" on
// the process's standard error as it begins to wait, on every rank of a job,
// and "held, stop signals seen: S" for each count short of K. A test so
// signals a run at a known point of it, however fast the machine, and sends
// a further signal only once the program has taken the one before; with
// K = 2 the run does not stop at the first signal, as one slow to stop.
// Without the variable no report waits.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace grainex::cli {

// The variable that arms the hold, and the starts of the lines it writes.
inline constexpr const char* kHoldVariable = "GRAINEX_HOLD_AT_PROGRESS";
inline constexpr const char* kHeldMarker = "held at progress ";
inline constexpr const char* kStopSignalsSeenMarker = "held, stop signals seen: ";

class SignalHold {
public:
    // Reads the environment.
    SignalHold();

    // A progress report: waits there while the hold applies to it, until
    // stopSignals() tells of enough signals that have stopped the run.
    void reach(std::int64_t progress, const std::function<int()>& stopSignals);
    // A stop signal came: a waiting report counts them again.
    void wake();

private:
    struct Setting {
        std::int64_t progress = 0;
        int signals = 1;
    };
    static std::optional<Setting> fromEnvironment();

    const std::optional<Setting> setting_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool announced_ = false;
    int told_ = 0;        // the most stop signals told of
    bool spent_ = false;  // the held run has gone on; later reports pass
};

}  // namespace grainex::cli
