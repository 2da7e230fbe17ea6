#pragma once
// The fit-regions subcommand: the region fitting list's batch, one fit of
// the fit subcommand's kind per range, the list's results written as its
// ".fdt" data file after every range.
#include "cli/subcommand.h"

namespace grainex::cli {

CommandRunner addFitRegionsCommand(CLI::App& app);

}  // namespace grainex::cli
