#pragma once
// The fit subcommand: writes the fitting configuration as START does, runs
// the fitting engine through the fit link and prints the log lines and the
// full results the fitting window shows.
#include "cli/subcommand.h"

namespace grainex::cli {

CommandRunner addFitCommand(CLI::App& app);

}  // namespace grainex::cli
