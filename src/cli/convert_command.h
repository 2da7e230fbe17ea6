#pragma once
// The convert subcommand: loads a nodes or histogram file as the main window
// opens it and saves it as the main window saves it, in the form the new
// name asks for.
#include "cli/subcommand.h"

namespace grainex::cli {

CommandRunner addConvertCommand(CLI::App& app);

}  // namespace grainex::cli
