#pragma once
// The modify subcommand: builds an ideal grain (or loads one), modifies its
// positions as the position-modification dialog does and writes the files
// asked for from the modified model.
#include "cli/subcommand.h"

namespace grainex::cli {

CommandRunner addModifyCommand(CLI::App& app);

}  // namespace grainex::cli
