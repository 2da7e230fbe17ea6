// The batch tool started with standard streams closed, as a daemon or a shell's
// "2>&-" starts it: a file it writes must not take a stream's number and
// receive the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_harness.h"

using namespace clitest;

namespace {

TEST_F(CliTest, ClosedStandardStreamsLeaveTheModelAlone)
{
    const std::string build = "build --structure fcc --element Cu --radius 5 --xyz ";
    ASSERT_EQ(run(build + "../model.xyz").exitCode, 0);
    const std::string model = fileText(root_ / "model.xyz");
    const std::vector<ClosedStreams> cases = {{0}, {1}, {2}, {1, 2}, {0, 1, 2}};
    for (const ClosedStreams& closed : cases) {
        SCOPED_TRACE(::testing::PrintToString(closed));
        EXPECT_EQ(runWithout(closed, build + "out.xyz"), 0);
        EXPECT_EQ(workListing(), std::vector<std::string>{"out.xyz"});
        EXPECT_EQ(workFile("out.xyz"), model);
        fs::remove(work() / "out.xyz");
    }
}

}  // namespace
