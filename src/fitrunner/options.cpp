#include "fitrunner/options.h"

#include <vector>

namespace grainex {
namespace {

bool setSwitch(char letter, EngineOptions& options, std::string& error)
{
    switch (letter) {
    case 's':
        options.showResults = true;
        return true;
    case 'g':
    case 'e':
        if (options.plot != PlotWhen::never) {
            error = "-g and -e exclude each other";
            return false;
        }
        options.plot = letter == 'g' ? PlotWhen::always : PlotWhen::onFailure;
        return true;
    case 'w':
        options.waitForLine = true;
        return true;
    case 'i':
        options.ignoreErrors = true;
        return true;
    case 'c':
        options.showCovariance = true;
        return true;
    case 'm':
        options.method = FitMethod::lmAccelerated;
        return true;
    default:
        error = std::string("unknown option -") + letter;
        return false;
    }
}

}  // namespace

std::optional<EngineOptions> parseEngineOptions(std::span<const std::string> args, std::string& error)
{
    EngineOptions options;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() != 2 || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        if (arg[1] != 'p') {
            if (!setSwitch(arg[1], options, error))
                return std::nullopt;
            continue;
        }
        if (i + 1 == args.size() || options.socket) {
            error = options.socket ? "-p given twice" : "-p needs a socket path";
            return std::nullopt;
        }
        options.socket = args[++i];
    }
    if (files.size() < 2 || files.size() > 3) {
        error = "a configuration file and a data file expected, and at most a result log";
        return std::nullopt;
    }
    options.config = files[0];
    options.data = files[1];
    if (files.size() == 3)
        options.resultLog = files[2];
    return options;
}

}  // namespace grainex
