#pragma once
// What every subcommand's options share: validators for numbers and fixed
// choices, and the messages of a command line that cannot be read. Options
// are declared with CLI11; their help comes from the same declarations.
#include <CLI/CLI.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace grainex::cli {

// A whole text that is a finite number ("1.5", "+2", "1e-3"); otherwise
// "'abc' is not a valid floating point value".
const CLI::Validator& numberText();

// An empty text (for "none") or a number.
const CLI::Validator& numberOrEmptyText();

// One of the names; otherwise "'x' is not one of a, b, c".
CLI::Validator oneOf(const std::vector<std::string>& names);

// A number option: its text is checked by numberText and read by numberValue.
CLI::Option* addNumberOption(CLI::App& command, const std::string& name, std::string& value, const std::string& help);
// An option whose value is one of the names.
CLI::Option* addChoiceOption(CLI::App& command, const std::string& name, std::string& value,
                             const std::vector<std::string>& names, const std::string& help);

// The value a number option holds; its validator has accepted the text.
double numberValue(const std::string& text);

// True when the option was on the command line.
inline bool given(const CLI::Option* option)
{
    return option->count() > 0;
}

// The message for a command line CLI11 refused, in the program's words:
// "option --x needs a value", "unknown option --y", ... `command` is the
// subcommand that was being read.
std::string commandLineMessage(const CLI::ParseError& error, const CLI::App& command);

}  // namespace grainex::cli
