// Standard streams filled in with /dev/null, each case in a child process of
// its own: the test runner keeps its own streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/standard_streams.h"

namespace {

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// In the child: closes the streams, fills them in and ends with 0 when a
// closed one now reads (0) or writes (1, 2) /dev/null and an open one is the
// file it was; else with 1 when the call failed, 10 + the stream that is not
// /dev/null as it should be, or 20 + the stream that was changed.
[[noreturn]] void closeAndFillIn(const std::vector<int>& closed)
{
    struct stat before[3] = {};
    for (int stream = 0; stream < 3; ++stream)
        fstat(stream, &before[stream]);
    for (int stream : closed)
        close(stream);
    if (!grainex::openMissingStandardStreams())
        _exit(1);
    struct stat null = {};
    stat("/dev/null", &null);
    for (int stream = 0; stream < 3; ++stream) {
        struct stat now = {};
        const bool open = fstat(stream, &now) == 0;
        const bool wasClosed = std::find(closed.begin(), closed.end(), stream) != closed.end();
        const int access = fcntl(stream, F_GETFL) & O_ACCMODE;
        if (wasClosed && !(open && sameFile(now, null) && access == (stream == 0 ? O_RDONLY : O_WRONLY)))
            _exit(10 + stream);
        if (!wasClosed && !(open && sameFile(now, before[stream])))
            _exit(20 + stream);
    }
    _exit(0);
}

TEST(StandardStreamsDeathTest, ClosedStreamsGetDevNullAndOpenOnesStay)
{
    const std::vector<std::vector<int>> cases = {{}, {0}, {1}, {2}, {0, 2}, {1, 2}, {0, 1, 2}};
    for (const auto& closed : cases) {
        SCOPED_TRACE(::testing::PrintToString(closed));
        EXPECT_EXIT(closeAndFillIn(closed), ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
