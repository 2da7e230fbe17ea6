// fitrunner: the fitting engine. Reads a fitting configuration and a data
// file, fits the model by least squares and sends the result text to the
// program that started it (-p SOCKET) or to standard output; the console
// listing goes to standard error. Exit 0 when the code sent is 0, 1 when it
// is not or the result log cannot be written, 2 for a wrong command line or a
// socket it cannot reach.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "common/standard_streams.h"
#include "fitrunner/engine_output.h"
#include "fitrunner/gnuplot_view.h"
#include "fitrunner/options.h"
#include "fitting/fit_results.h"

namespace {

constexpr int kExitFailedFit = 1;
constexpr int kExitUsage = 2;

bool deliver(const grainex::EngineOptions& options, const std::string& text)
{
    if (!options.socket) {
        std::cout << text << grainex::kConsoleResultsEnd << std::flush;
        return static_cast<bool>(std::cout);
    }
    std::string error;
    if (grainex::sendToSocket(*options.socket, text, error))
        return true;
    std::cerr << "fitrunner: " << error << "\n";
    return false;
}

bool resultLogWritten(const std::filesystem::path& path, const grainex::EngineReport& report)
{
    std::string error;
    if (grainex::writeResultLog(path, report, error))
        return true;
    std::cerr << "fitrunner: cannot write the result log " << path.string() << ": " << error << "\n";
    return false;
}

void waitForLine()
{
    std::cerr << "press Enter to close\n";
    std::string line;
    std::getline(std::cin, line);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!grainex::openMissingStandardStreams())
        return kExitUsage;
    // A peer that goes away must not end the engine before it reports.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = grainex::parseEngineOptions(args, error);
    if (!options) {
        std::cerr << "fitrunner: " << error << "\n" << grainex::kEngineUsage << "\n";
        return kExitUsage;
    }

    const grainex::EngineReport report =
        grainex::runEngine({options->config, options->data, options->method, options->ignoreErrors});
    const bool delivered = deliver(*options, grainex::resultText(report));

    const bool logged = !options->resultLog || report.code != 0 || resultLogWritten(*options->resultLog, report);
    if (options->showResults || options->showCovariance)
        grainex::printConsoleResults(std::cerr, report, options->showCovariance);
    const bool failed = report.code != 0;
    if (options->plot == grainex::PlotWhen::always || (options->plot == grainex::PlotWhen::onFailure && failed))
        grainex::showInGnuplot(report, std::cerr);
    if (options->waitForLine)
        waitForLine();

    if (!delivered)
        return kExitUsage;
    return failed || !logged ? kExitFailedFit : 0;
}
