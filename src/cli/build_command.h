#pragma once
// The build subcommand: builds an ideal grain from the structure choices and
// runs the requested calculations on it, in order, each writing its own file.
#include "cli/subcommand.h"

namespace grainex::cli {

CommandRunner addBuildCommand(CLI::App& app);

}  // namespace grainex::cli
