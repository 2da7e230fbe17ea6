#pragma once
// The delta subcommand: δ(r) of a modified model against its ideal one, from
// a pair file or from two nodes files, written as a ".dr" file.
#include "cli/subcommand.h"

namespace grainex::cli {

CommandRunner addDeltaCommand(CLI::App& app);

}  // namespace grainex::cli
