#pragma once
// The calc subcommand: loads a grain model from a nodes file or a histogram
// from a histogram file, as the main window opens them, and runs the
// calculations whose files are asked for.
#include "cli/subcommand.h"

namespace grainex::cli {

CommandRunner addCalcCommand(CLI::App& app);

}  // namespace grainex::cli
