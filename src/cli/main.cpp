// grainex-cli: the batch tool over the workbench, one subcommand per feature.
#include <algorithm>
#include <exception>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/build_command.h"
#include "cli/console_host.h"
#include "cli/exit_status.h"

namespace {

using namespace grainex::cli;

struct Subcommand {
    std::string_view name;
    int (*run)(std::span<const std::string> args, ConsoleHost& host);
    void (*printUsage)(std::ostream& out);
};

constexpr Subcommand kSubcommands[] = {
    {"build", runBuild, printBuildUsage},
};

void printUsage(std::ostream& out)
{
    out << "grainex-cli: nanocrystal grain models, their pair distance histograms,\n"
           "diffraction patterns and G(r)\n"
           "usage: grainex-cli SUBCOMMAND [OPTIONS]    (grainex-cli SUBCOMMAND --help)\n\n";
    for (const Subcommand& subcommand : kSubcommands)
        subcommand.printUsage(out);
}

const Subcommand* findSubcommand(std::string_view name)
{
    const auto it = std::find_if(std::begin(kSubcommands), std::end(kSubcommands),
                                 [&](const Subcommand& s) { return s.name == name; });
    return it == std::end(kSubcommands) ? nullptr : it;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printUsage(std::cerr);
        return kExitRefused;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        printUsage(std::cout);
        return kExitSuccess;
    }
    const Subcommand* subcommand = findSubcommand(args[0]);
    if (!subcommand) {
        std::cerr << "ERROR: unknown subcommand '" << args[0] << "'\n\n";
        printUsage(std::cerr);
        return kExitRefused;
    }
    try {
        ConsoleHost host;
        const int status = subcommand->run(std::span(args).subspan(1), host);
        return status == kExitCancelled ? host.stoppedStatus() : status;
    } catch (const std::exception& error) {
        std::cerr << "ERROR: " << error.what() << '\n';
        return kExitRefused;
    }
}
