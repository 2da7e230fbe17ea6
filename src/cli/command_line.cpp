#include "cli/command_line.h"

#include "common/number_text.h"

namespace grainex::cli {
namespace {

// "--name: text" → the option's name.
std::string optionName(const std::string& what)
{
    return what.substr(0, what.find(':'));
}

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

std::string unexpectedArguments(const CLI::App& command)
{
    std::string message;
    for (const std::string& arg : command.remaining()) {
        message += message.empty() ? "" : "; ";
        message += arg.starts_with("-") ? "unknown option " + arg : "unexpected argument '" + arg + "'";
    }
    return message;
}

}  // namespace

const CLI::Validator& numberText()
{
    static const CLI::Validator validator(
        [](std::string& text) { return parseNumber(text) ? std::string() : conversionError(text); }, "");
    return validator;
}

const CLI::Validator& numberOrEmptyText()
{
    static const CLI::Validator validator(
        [](std::string& text) { return text.empty() || parseNumber(text) ? std::string() : conversionError(text); },
        "");
    return validator;
}

CLI::Validator oneOf(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return CLI::Validator(
        [names, list](std::string& text) {
            for (const std::string& name : names)
                if (text == name)
                    return std::string();
            return "'" + text + "' is not one of " + list;
        },
        "");
}

CLI::Option* addNumberOption(CLI::App& command, const std::string& name, std::string& value, const std::string& help)
{
    return command.add_option(name, value, help)->check(numberText())->type_name("NUMBER");
}

CLI::Option* addChoiceOption(CLI::App& command, const std::string& name, std::string& value,
                             const std::vector<std::string>& names, const std::string& help)
{
    std::string list;
    for (const std::string& n : names)
        list += (list.empty() ? "" : "|") + n;
    return command.add_option(name, value, help)->check(oneOf(names))->type_name(list);
}

double numberValue(const std::string& text)
{
    return parseNumber(text).value();
}

std::string commandLineMessage(const CLI::ParseError& error, const CLI::App& command)
{
    std::string what = error.what();
    if (dynamic_cast<const CLI::ValidationError*>(&error))
        return "option " + what;
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        if (contains(what, "At Most"))
            return "option " + optionName(what) + " is given more than once";
        if (contains(what, "missing"))
            return "option " + optionName(what) + " needs a value";
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error))
        return unexpectedArguments(command);
    if (dynamic_cast<const CLI::RequiredError*>(&error) && what.ends_with(" is required")) {
        const std::string name = what.substr(0, what.size() - 12);
        return (name.starts_with("-") ? "option " : "argument ") + name + " is needed";
    }
    return what;
}

}  // namespace grainex::cli
