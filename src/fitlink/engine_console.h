#pragma once
// "show fitrunner window": a console for the engine, which shows what the
// engine writes (its standard output and error, merged) and passes on what
// the user types. The fitting window provides one of its own; without a
// display the engine's output goes to the caller's log.
#include <optional>
#include <string>
#include <string_view>

#include "common/calc_host.h"

namespace grainex {

class EngineConsole {
public:
    virtual ~EngineConsole() = default;
    // Bytes the engine wrote, as they come (lines may arrive in pieces).
    virtual void engineOutput(std::string_view bytes) = 0;
    // What was typed for the engine since the last call (empty when nothing
    // was); nothing once the input has ended, which closes the engine's
    // standard input.
    virtual std::optional<std::string> engineInput() = 0;
};

// The console without a display: each whole line of the engine's output
// becomes a log line of host (a last line without its line end when the
// console goes); the engine's input is closed at once, so an engine told to
// wait for a key goes on.
class LogConsole : public EngineConsole {
public:
    explicit LogConsole(CalcHost& host) : host_(host) {}
    ~LogConsole() override;
    LogConsole(const LogConsole&) = delete;
    LogConsole& operator=(const LogConsole&) = delete;

    void engineOutput(std::string_view bytes) override;
    std::optional<std::string> engineInput() override { return std::nullopt; }

private:
    CalcHost& host_;
    std::string partLine_;
};

}  // namespace grainex
