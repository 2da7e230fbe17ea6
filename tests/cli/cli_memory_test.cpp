// Memory that runs short: the batch tool says what did not fit and how much
// it needed, after the message of the failed request.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_harness.h"
#include "support/thread_sanitizer.h"

using namespace clitest;

namespace {

std::vector<std::string> lfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Runs grainex-cli under a limit of its address space (ulimit -v) well above
// what it needs to start and below what the request asks. The requests come
// before any thread of a calculation starts, whose stacks would count against
// the limit as many times as the machine has cores.
class CliMemoryTest : public CliTest {
protected:
    RunResult runUnderAddressLimit(const std::string& args) const
    {
        std::vector<std::string> line = {"-c", "ulimit -v 409600 && exec \"$0\" \"$@\"", GRAINEX_CLI};
        for (const std::string& word : words(args))
            line.push_back(word);
        return run(line, "/bin/sh");
    }
};

// The histogram of 88 426 581 bins (1.3 GB) does not fit: the failed request
// is followed by what it was for and how much it needed.
TEST_F(CliMemoryTest, MemoryThatRanShortIsFollowedByWhatItNeeded)
{
    if (grainex::testing::kThreadSanitizer)
        GTEST_SKIP() << "ThreadSanitizer's runtime reserves more address space than the limit";
    const RunResult result =
        runUnderAddressLimit("build --structure fcc --element Cu --radius 5 --bin 1e-7 --pdh h.txt");
    EXPECT_EQ(result.exitCode, 2) << result.err;
    const std::vector<std::string> lines = lfLines(result.err);
    std::size_t shortages = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "ERROR: allocMem failure, stdatagen" && lines[i] != "ERROR: std::bad_alloc")
            continue;
        ++shortages;
        ASSERT_LT(i + 1, lines.size()) << result.err;
        EXPECT_TRUE(contains(lines[i + 1], " needs ")) << result.err;
    }
    EXPECT_GT(shortages, 0u) << result.err;
}

// The whole text of a sparse file of 600 MB is refused before it is read, with
// its size and what the limit leaves.
TEST_F(CliMemoryTest, AFileLargerThanTheMemoryLeftIsRefusedUnread)
{
    if (grainex::testing::kThreadSanitizer)
        GTEST_SKIP() << "ThreadSanitizer's runtime reserves more address space than the limit";
    std::ofstream(work() / "big.xyz").close();
    fs::resize_file(work() / "big.xyz", std::uintmax_t{600} << 20);
    const RunResult result = runUnderAddressLimit("calc --nodes big.xyz --pdh h.txt");
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_TRUE(contains(result.err, "big.xyz: it holds 629145600 bytes, more than the")) << result.err;
    EXPECT_FALSE(fs::exists(work() / "h.txt"));
}

}  // namespace
