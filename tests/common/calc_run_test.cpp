/*
 * Runs loops and single bodies through the run helpers and checks the LoopEnd that comes back, the
 * work done and the state left on a RecordingHost. The host is what a run and its caller share:
 * the loop reports progress to it, and stopRequested() is raised by a failure as well as by a
 * STOP, with terminated() and failed() telling the two apart. Bodies may run on several threads at
 * once, so what they count or set there is atomic. A host that has stopped or failed needs
 * beginRun() before the next run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <vector>

#include "common/calc_run.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::RecordingHost;

// Every item once, whatever the threads and however the chunks divide n; the
// last position reported is n.
TEST(CalcRun, ParallelForRunsEveryItemOnce)
{
    const struct {
        std::size_t n, chunk;
        // 1000 items in chunks of 7 make 142 full chunks and a last one of 6. The other cases are
        // a chunk larger than n, an exact division (48 = 3 * 16) and no items at all, which still
        // ends as Finished with progress 0.
        unsigned threads;
    } cases[] = {{1000, 7, 0}, {1000, 7, 1}, {1000, 7, 2}, {1000, 7, 3}, {5, 16, 3}, {48, 16, 2}, {0, 16, 0}};
    for (const auto& c : cases) {
        // Atomic counters make an item run by two threads at once show up as 2 instead of a lost
        // update.
        std::vector<std::atomic<int>> runs(c.n);
        RecordingHost host;
        const LoopEnd result = parallelFor(c.n, host,
                                           [&](std::size_t begin, std::size_t end) {
                                               for (std::size_t i = begin; i < end; ++i)
                                                   runs[i].fetch_add(1);
                                           },
                                           {.chunk = c.chunk, .threads = c.threads});
        EXPECT_EQ(result, LoopEnd::Finished);
        for (std::size_t i = 0; i < c.n; ++i)
            ASSERT_EQ(runs[i].load(), 1) << "item " << i << " of " << c.n << ", " << c.threads << " threads";
        EXPECT_EQ(host.progress(), static_cast<std::int64_t>(c.n)) << c.n;
    }
}

// STOP pressed after the first chunk: the threads finish the chunks in hand
// and take no more.
TEST(CalcRun, ParallelForStopsAfterTheChunksInHand)
{
    for (const unsigned threads : {1u, 2u, 3u}) {
        std::atomic<std::size_t> done{0};
        RecordingHost host;
        host.stopAtProgress(1);
        const LoopEnd result =
            parallelFor(10000, host, [&](std::size_t begin, std::size_t end) { done += end - begin; },
                        {.chunk = 1, .threads = threads});
        EXPECT_EQ(result, LoopEnd::Cancelled);
        // A chunk is one item here, so the bound is two chunks per thread: at most 6 of the 10000
        // items with 3 threads.
        EXPECT_LE(done.load(), 2 * threads) << threads;
        EXPECT_TRUE(host.terminated());
        EXPECT_FALSE(host.failed());
    }
}

// An exception in one thread is the run's failure: its text goes to the log,
// the other threads stop, and it is not a STOP.
TEST(CalcRun, AnExceptionInAThreadFailsTheRun)
{
    // exchange returns the old value, so just the first caller throws and the log can be compared
    // with exactly one line.
    const auto throwOnce = [](std::atomic<bool>& thrown) {
        if (!thrown.exchange(true))
            throw std::runtime_error("bad_alloc in the lanes");
    };
    const std::function<LoopEnd(CalcHost&, std::atomic<bool>&)> runs[] = {
        [&](CalcHost& host, std::atomic<bool>& thrown) {
            return runOnAllCores(
                host, [&] { throwOnce(thrown); }, 3);
        },
        [&](CalcHost& host, std::atomic<bool>& thrown) {
            return parallelFor(100, host, [&](std::size_t, std::size_t) { throwOnce(thrown); },
                               {.chunk = 1, .threads = 2});
        },
        [&](CalcHost& host, std::atomic<bool>& thrown) {
            return guardedRun(host, [&] {
                throwOnce(thrown);
                return LoopEnd::Finished;
            });
        },
    };
    for (const auto& run : runs) {
        RecordingHost host;
        std::atomic<bool> thrown{false};
        EXPECT_EQ(run(host, thrown), LoopEnd::Failed);
        EXPECT_EQ(host.lines(), std::vector<std::string>{"bad_alloc in the lanes"});
        EXPECT_TRUE(host.failed());
        EXPECT_TRUE(host.stopRequested());
        EXPECT_FALSE(host.terminated());
    }
    // A Cancelled returned by the body itself passes through and is not turned into a failure.
    RecordingHost host;
    EXPECT_EQ(guardedRun(host, [] { return LoopEnd::Cancelled; }), LoopEnd::Cancelled);
    EXPECT_FALSE(host.failed());
}

TEST(CalcRun, ConcludeRunReportsAndClears)
{
    // No fail() is called on these hosts, so the Failed case has no text of its own and expects
    // "Unknown error" ahead of the closing line.
    const struct {
        LoopEnd end;
        bool finished;
        std::vector<std::string> errors;
    } cases[] = {
        {LoopEnd::Finished, true, {}},
        {LoopEnd::Cancelled, false, {"calculations terminated"}},
        {LoopEnd::Failed, false, {"Unknown error", "calculations terminated"}},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        bool cleared = false;
        EXPECT_EQ(concludeRun(c.end, host, [&] { cleared = true; }), c.finished);
        EXPECT_EQ(host.errors(), c.errors);
        EXPECT_EQ(cleared, !c.finished);
    }
}

// One frame serves one run after another: a new run starts without the STOP,
// the failure or the progress of the one before.
TEST(CalcRun, BeginRunMakesTheHostReusable)
{
    RecordingHost host;
    host.setProgress(7);
    host.terminate();
    host.fail("exhausted");
    ASSERT_TRUE(host.stopRequested());
    host.beginRun();
    EXPECT_FALSE(host.terminated());
    EXPECT_FALSE(host.failed());
    EXPECT_FALSE(host.stopRequested());
    EXPECT_EQ(host.progress(), 0);
    std::atomic<std::size_t> done{0};
    // A STOP or failure left over from before would end this loop short of its 100 items.
    EXPECT_EQ(parallelFor(100, host, [&](std::size_t b, std::size_t e) { done += e - b; }), LoopEnd::Finished);
    EXPECT_EQ(done.load(), 100u);
}
