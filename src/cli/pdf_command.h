#pragma once
// The pdf subcommand: G(r) of a pattern read from a file, a pattern file of
// the program or a measured S(Q).
#include "cli/subcommand.h"

namespace grainex::cli {

CommandRunner addPdfCommand(CLI::App& app);

}  // namespace grainex::cli
