#pragma once
// The link between a fit and the fitting engine: a local stream socket in a
// folder of its own, the engine started as a child process that connects to
// it and sends its result text, and STOP. The call runs the whole fit
// synchronously in its own event loop and returns when it has ended; the
// batch tool calls it on its main thread, the fitting window on its fit
// worker. The caller's host is the fit's frame: STOP (terminate()) cancels,
// the progress toggles between 0 and 1 every 500 ms while the fit runs (the
// blinking indicator), the log receives the fit's lines and msgDlgErr its
// error boxes. A QCoreApplication must exist.
//
// Only the engine process this call started is watched and stopped, never a
// process found by its name: another program's engine lives on.
#include <chrono>
#include <cstddef>
#include <string>

#include "common/calc_host.h"
#include "fitlink/engine_command.h"
#include "fitlink/engine_console.h"

namespace grainex {

// The error box when the engine will not start: the command line, the
// system's error number of its start, and " STOP" on a line of its own.
std::string engineStartFailure(const std::string& commandLine, int errorNumber);

inline constexpr const char* kPipeCreationFailed = "Couldn't create a pipe";
inline constexpr const char* kTransmissionFailed = "Transmission failed";
inline constexpr const char* kEngineNotKilled = "couldn't kill fitrunner.exe process";
inline constexpr const char* kEngineClosed = "=== fitrunner was closed !!! ===";

// A result text is some bytes per parameter and point: an engine that sends
// this much without its end sends something else, and is stopped before its
// bytes fill the memory.
inline constexpr std::size_t kMaxResultBytes = std::size_t{256} << 20;

// The error box when the engine sent more than maxBytes without "STOP".
std::string resultTextTooLong(std::size_t maxBytes);

struct FitLinkRequest {
    EngineCommand command;
    std::string pipeName = "pipe0";
    // Hidden (no console): the engine's input is closed and its output
    // discarded.
    EngineConsole* console = nullptr;
    // How long a stopped engine has between SIGTERM and SIGKILL.
    std::chrono::milliseconds stopGrace{2000};
    // The most bytes the engine may send before its text ends.
    std::size_t maxResultBytes = kMaxResultBytes;
};

enum class FitLinkEnd {
    results,             // the complete result text arrived
    transmissionFailed,  // the engine hung up before the end of its text
    engineClosed,        // the engine ended without connecting
    textTooLong,         // the engine sent more than maxResultBytes, and was stopped
    cancelled,           // STOP
    pipeFailed,          // the socket could not be created
    startFailed,         // the engine could not be started
};

struct FitLinkOutcome {
    FitLinkEnd end = FitLinkEnd::cancelled;
    // The bytes received, through the closing "STOP" and zero byte when the
    // text is complete; none of a text that grew too long.
    std::string received;
    // When the fit started and ended, as the log shows them.
    std::string startTime;
    std::string stopTime;
    // The result handler runs after the transfer ended, with or without
    // success; not after STOP, a vanished engine or a failed start.
    bool handlerRuns() const { return end == FitLinkEnd::results || end == FitLinkEnd::transmissionFailed; }
};

// The current local date and time in the user's short date and long time
// forms, as the fit's log lines show it.
std::string fitLogTime();

FitLinkOutcome runFitLink(const FitLinkRequest& request, CalcHost& host);

}  // namespace grainex
