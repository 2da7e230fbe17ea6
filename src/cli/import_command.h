#pragma once
// The import subcommand: reads a measured curve with one of the program's
// readers and writes its points as a two-column table.
#include "cli/subcommand.h"

namespace grainex::cli {

CommandRunner addImportCommand(CLI::App& app);

}  // namespace grainex::cli
