#pragma once
// A subcommand of the batch tool: its options, declared on the program's
// command line, and what runs once they are read.
#include <CLI/CLI.hpp>

#include <functional>

#include "cli/console_host.h"

namespace grainex::cli {

struct CommandRunner {
    CLI::App* command;
    // Returns the exit status; throws CommandError for bad input.
    std::function<int(ConsoleHost&)> run;
};

}  // namespace grainex::cli
