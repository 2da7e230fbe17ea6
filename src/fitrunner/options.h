#pragma once
// The engine's command line:
//   fitrunner [-s] [-g|-e] [-w] [-i] [-c] [-m] [-p SOCKET] CONFIG DATA [RESULTLOG]
#include <optional>
#include <span>
#include <string>

#include "fitrunner/gsl_fit.h"

namespace grainex {

enum class PlotWhen { never, always, onFailure };

struct EngineOptions {
    bool showResults = false;           // -s
    PlotWhen plot = PlotWhen::never;    // -g always, -e when the fit fails
    bool waitForLine = false;           // -w
    bool ignoreErrors = false;          // -i
    bool showCovariance = false;        // -c
    FitMethod method = FitMethod::lm;   // -m: uLM
    std::optional<std::string> socket;  // -p
    std::string config;
    std::string data;
    std::optional<std::string> resultLog;
};

inline constexpr const char* kEngineUsage =
    "usage: fitrunner [-s] [-g|-e] [-w] [-i] [-c] [-m] [-p SOCKET] CONFIG DATA [RESULTLOG]";

// Nothing, with the reason, for a command line that is not of that form.
std::optional<EngineOptions> parseEngineOptions(std::span<const std::string> args, std::string& error);

}  // namespace grainex
