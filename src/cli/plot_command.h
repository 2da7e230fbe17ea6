#pragma once
// The plot subcommand: draws a histogram file of the program, or a pattern or
// G(r) table of the batch tool, as the desktop program's result diagram of it,
// into a PNG, SVG or PDF picture, without a display.
#include "cli/subcommand.h"

namespace grainex::cli {

CommandRunner addPlotCommand(CLI::App& app);

}  // namespace grainex::cli
