#pragma once
// Dealing the rows of pair blocks to all cores through lanes. The work is cut
// into items of a few rows; item i goes to lane i mod L. A lane owns the sums
// its items add to (histograms of its own) and is filled by one thread at a
// time, in item order; the caller adds the lanes up in lane order at the end.
// The sums therefore do not depend on the number of threads or their timing:
// floating-point totals come out the same on every run.
//
// Lanes whose sums are exact (integer counts) come out the same in any order:
// then each thread owns one lane and takes the next item as it finishes one,
// which needs a lane per thread instead of up to 64 and balances the threads.
//
// A lane provides
//   void prepareFor(std::uint64_t pairs);   before each item
//   void binRow(std::uint64_t i, std::uint64_t c0, std::uint64_t c1, std::size_t target);
// where binRow adds the pairs of atom i with the atoms c0 … c1 − 1.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "common/calc_host.h"
#include "common/calc_run.h"
#include "histogram/pair_loops.h"

// The distance kernels are compiled for the vector units the processor may
// have; the one it has is chosen when the program starts.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GRAINEX_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define GRAINEX_VECTOR_CLONES
#endif

namespace grainex::lanes {

// Rows of one work item, and the columns of one tile: the tile's coordinates
// (3 × 512 doubles) stay in the first-level cache while a row chunk sweeps it.
constexpr std::uint64_t kRowChunk = 16;
constexpr std::uint64_t kTile = 512;

// A chunk of rows of one block.
struct WorkItem {
    const PairBlock* block;
    std::uint64_t rowBegin, rowEnd;
    std::uint64_t pairs;
};

std::vector<WorkItem> splitIntoWork(std::span<const PairBlock> blocks);

// How many lanes of that many bytes a run of that many items gets: at most
// 64, at most 256 MB of them, never more than there are items. It depends on
// the sizes alone, never on the threads.
std::size_t laneCount(std::size_t bytesPerLane, std::size_t items);

template <typename Lane> class LaneRun {
public:
    LaneRun(std::vector<WorkItem> items, std::span<const std::unique_ptr<Lane>> lanes, const PairProgressScale& scale,
            CalcHost& host)
        : items_(std::move(items)), lanes_(lanes), scale_(scale), host_(host)
    {
    }

    // Worker body of lanes with exact sums: owns the next lane and takes the
    // next item until none is left or STOP is pressed.
    void workOnOwnLane()
    {
        const std::size_t lane = nextLane_.fetch_add(1, std::memory_order_relaxed);
        if (lane >= lanes_.size())
            return;
        for (std::size_t next;
             (next = nextItem_.fetch_add(1, std::memory_order_relaxed)) < items_.size() && !host_.stopRequested();)
            runItem(items_[next], *lanes_[lane]);
    }

    // Worker body: takes lanes until none is left or STOP is pressed.
    void work()
    {
        const std::size_t lanes = lanes_.size();
        for (std::size_t lane; (lane = nextLane_.fetch_add(1, std::memory_order_relaxed)) < lanes;) {
            for (std::size_t next = lane; next < items_.size() && !host_.stopRequested(); next += lanes)
                runItem(items_[next], *lanes_[lane]);
        }
    }

    // The position of the gauge: trunc(pairs done × inc).
    void reportProgress(std::uint64_t pairs)
    {
        host_.setProgress(static_cast<std::int64_t>(static_cast<double>(pairs) * scale_.inc));
    }

private:
    void runItem(const WorkItem& item, Lane& lane)
    {
        lane.prepareFor(item.pairs);
        binItem(item, lane);
        reportProgress(pairsDone_.fetch_add(item.pairs, std::memory_order_relaxed) + item.pairs);
    }

    static void binItem(const WorkItem& item, Lane& lane)
    {
        const PairBlock& block = *item.block;
        for (std::uint64_t c0 = block.colBegin; c0 < block.colEnd; c0 += kTile) {
            const std::uint64_t c1 = std::min(block.colEnd, c0 + kTile);
            for (std::uint64_t i = item.rowBegin; i < item.rowEnd; ++i) {
                const std::uint64_t first = block.triangle ? std::max(c0, i + 1) : c0;
                if (first < c1)
                    lane.binRow(i, first, c1, block.target);
            }
        }
    }

    std::vector<WorkItem> items_;
    std::span<const std::unique_ptr<Lane>> lanes_;
    PairProgressScale scale_;
    CalcHost& host_;
    std::atomic<std::size_t> nextLane_{0}, nextItem_{0};
    std::atomic<std::uint64_t> pairsDone_{0};
};

// Whether the lanes' sums come out the same whichever lane adds an item.
enum class LaneSums { OrderDependent, Exact };

// Runs the blocks through lanes made by makeLane() on all cores; when they
// all finished, the gauge shows every pair. The caller then adds the lanes up.
template <typename Lane, typename MakeLane>
LoopEnd runLanes(std::span<const PairBlock> blocks, std::size_t bytesPerLane, MakeLane makeLane,
                 std::vector<std::unique_ptr<Lane>>& lanes, const PairProgressScale& scale, CalcHost& host,
                 unsigned threads, LaneSums sums = LaneSums::OrderDependent)
{
    if (threads == 0)
        threads = host.ranks().cores();
    std::vector<WorkItem> items = splitIntoWork(blocks);
    const bool exact = sums == LaneSums::Exact;
    const std::size_t count =
        laneCount(bytesPerLane, exact ? std::min<std::size_t>(items.size(), threads) : items.size());
    lanes.clear();
    for (std::size_t l = 0; l < count; ++l)
        lanes.push_back(makeLane());
    LaneRun<Lane> run(std::move(items), lanes, scale, host);
    const LoopEnd end = runOnAllCores(
        host, [&] { exact ? run.workOnOwnLane() : run.work(); }, threads);
    if (end == LoopEnd::Finished) {
        std::uint64_t pairs = 0;
        for (const PairBlock& block : blocks)
            pairs += pairCount(block);
        run.reportProgress(pairs);
    }
    return end;
}

}  // namespace grainex::lanes
