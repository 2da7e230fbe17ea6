#pragma once
// The command line that starts the fitting engine for one fit: the engine's
// path, its switches in their fixed order, "-p" and the link's socket, the
// fitting configuration, the experiment data and the result log.
#include <string>
#include <vector>

namespace grainex {

inline constexpr const char* kEngineNotSet =
    "ERROR: fitrunner.exe application is not set. Data fitting is impossible. Go to the 'Options->Settings' and set "
    "the proper path";

enum class EnginePlot { never, always, onFailure };

// The engine options of the fitting window's "Additional settings" page.
struct EngineSwitches {
    bool showResults = false;             // -s: results in the console after the fit
    EnginePlot plot = EnginePlot::never;  // -g always, -e only when the fit fails
    bool holdConsole = false;             // -w: the console waits for a line
    bool ignoreErrors = false;            // -i: the engine reports code 0 always
    bool showCovariance = false;          // -c
    bool ulmMethod = false;               // -m: the "uLM" method instead of "LM"
};

struct EngineCommand {
    std::string program;  // the engine executable
    EngineSwitches switches;
    std::string config;     // conffit.txt
    std::string data;       // the experiment data file
    std::string resultLog;  // empty: no result log
};

// The arguments after the program: the set switches, "-p" socket, the
// configuration, the data and the result log when there is one.
std::vector<std::string> engineArguments(const EngineCommand& command, const std::string& socket);

// The program and its arguments joined by single blanks, as the log and the
// start-failure message show the command line.
std::string commandLineText(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace grainex
