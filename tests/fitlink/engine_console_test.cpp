// The console without a display: the engine's output, however the reads cut
// it, becomes its lines, each whole and once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fitlink/engine_console.h"
#include "support/recording_host.h"

namespace grainex {
namespace {

using Lines = std::vector<std::string>;

struct ConsoleCase {
    const char* name;
    std::vector<std::string> reads;
    Lines lines;  // the last without its line end when the console goes
};

TEST(LogConsole, LinesSplitAcrossReadsComeOutWholeAndOnce)
{
    const std::vector<ConsoleCase> cases = {
        {"one line a read", {"a\n", "b\r\n"}, {"a", "b"}},
        {"a line in three reads", {"ab", "c", "d\n"}, {"abcd"}},
        {"line end at the start of a read", {"ab", "\ncd", "\n"}, {"ab", "cd"}},
        {"CR and LF in reads of their own", {"ab\r", "\n", "c\r\n"}, {"ab", "c"}},
        {"several lines and a part in one read", {"a\nb\nc", "d\n"}, {"a", "b", "cd"}},
        {"empty lines and reads", {"", "\n", "", "\n\n"}, {"", "", ""}},
        {"a last line without its end", {"a\nb", "c"}, {"a", "bc"}},
    };
    for (const ConsoleCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::RecordingHost host;
        {
            LogConsole console(host);
            for (const std::string& read : c.reads)
                console.engineOutput(read);
        }
        EXPECT_EQ(host.lines(), c.lines);
    }
}

}  // namespace
}  // namespace grainex
