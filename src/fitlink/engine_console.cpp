#include "fitlink/engine_console.h"

namespace grainex {

LogConsole::~LogConsole()
{
    if (!partLine_.empty())
        host_.log(partLine_);
}

void LogConsole::engineOutput(std::string_view bytes)
{
    // The part kept from earlier reads holds no line end: only the new bytes
    // are searched, or a long line that comes in many pieces would be
    // searched again from its start with every piece.
    const std::size_t firstNew = partLine_.size();
    partLine_ += bytes;
    std::size_t begin = 0;
    for (std::size_t end = partLine_.find('\n', firstNew); end != std::string::npos;
         end = partLine_.find('\n', begin)) {
        std::string_view line(partLine_.data() + begin, end - begin);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        host_.log(std::string(line));
        begin = end + 1;
    }
    partLine_.erase(0, begin);
}

}  // namespace grainex
