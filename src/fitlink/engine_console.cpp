#include "fitlink/engine_console.h"

namespace grainex {

LogConsole::~LogConsole()
{
    if (!partLine_.empty())
        host_.log(partLine_);
}

void LogConsole::engineOutput(std::string_view bytes)
{
    partLine_ += bytes;
    std::size_t begin = 0;
    for (std::size_t end; (end = partLine_.find('\n', begin)) != std::string::npos; begin = end + 1) {
        std::string_view line(partLine_.data() + begin, end - begin);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        host_.log(std::string(line));
    }
    partLine_.erase(0, begin);
}

}  // namespace grainex
