#include "fitlink/engine_command.h"

namespace grainex {

std::vector<std::string> engineArguments(const EngineCommand& command, const std::string& socket)
{
    const EngineSwitches& s = command.switches;
    std::vector<std::string> arguments;
    if (s.showResults)
        arguments.emplace_back("-s");
    if (s.plot == EnginePlot::always)
        arguments.emplace_back("-g");
    else if (s.plot == EnginePlot::onFailure)
        arguments.emplace_back("-e");
    if (s.holdConsole)
        arguments.emplace_back("-w");
    if (s.ignoreErrors)
        arguments.emplace_back("-i");
    if (s.showCovariance)
        arguments.emplace_back("-c");
    if (s.ulmMethod)
        arguments.emplace_back("-m");
    arguments.insert(arguments.end(), {"-p", socket, command.config, command.data});
    if (!command.resultLog.empty())
        arguments.push_back(command.resultLog);
    return arguments;
}

std::string commandLineText(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string text = program;
    for (const std::string& argument : arguments)
        text += " " + argument;
    return text;
}

}  // namespace grainex
