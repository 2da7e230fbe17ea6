#pragma once
// The plot subcommand: draws a histogram, pattern or G(r) table written by the
// build subcommand as the desktop program's result diagram of it, into a PNG,
// SVG or PDF picture, without a display.
#include "cli/subcommand.h"

namespace grainex::cli {

CommandRunner addPlotCommand(CLI::App& app);

}  // namespace grainex::cli
