#pragma once
// Dealing the rows of pair blocks to all cores through lanes. The work is cut
// into items of a few rows; item i goes to lane i mod L. A lane owns the sums
// its items add to (histograms of its own) and is filled by one thread, in
// item order; finished lanes are added to the result in lane order. The sums
// therefore do not depend on the number of threads or their timing:
// floating-point totals come out the same on every run. A lane is made when a
// thread takes it and freed once added, so about one lane per thread is held
// at a time, not all L.
//
// Lanes whose sums are exact (integer counts) come out the same in any order:
// then each thread owns one lane and takes the next item as it finishes one,
// which balances the threads.
//
// A lane provides
//   void prepareFor(std::uint64_t pairs);   before each item
//   void binRow(std::uint64_t i, std::uint64_t c0, std::uint64_t c1, std::size_t target);
// where binRow adds the pairs of atom i with the atoms c0 … c1 − 1.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/calc_host.h"
#include "common/calc_run.h"
#include "common/memory_budget.h"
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

// The items of the blocks, block by block, each cut into chunks of kRowChunk
// rows; an item is worked out when it is asked for.
class WorkItems {
public:
    explicit WorkItems(std::span<const PairBlock> blocks);
    std::size_t size() const { return count_; }
    WorkItem operator[](std::size_t item) const;

private:
    std::span<const PairBlock> blocks_;
    std::size_t count_ = 0;
};

// How many lanes of that many bytes a run of that many items gets: at most
// 64, at most 256 MB of them, never more than there are items. It depends on
// the sizes alone, never on the threads.
std::size_t laneCount(std::size_t bytesPerLane, std::size_t items);

// Whether the lanes' sums come out the same whichever lane adds an item.
enum class LaneSums { OrderDependent, Exact };

// makeLane() gives a fresh lane, addLane(lane) adds a finished one to the
// result; both are called on the worker threads, addLane under a lock.
template <typename Lane, typename MakeLane, typename AddLane> class LaneRun {
public:
    LaneRun(std::span<const PairBlock> blocks, std::size_t lanes, MakeLane makeLane, AddLane addLane,
            const PairProgressScale& scale, CalcHost& host)
        : items_(blocks), finished_(lanes), makeLane_(std::move(makeLane)), addLane_(std::move(addLane)), scale_(scale),
          host_(host)
    {
    }

    // Worker body of lanes with exact sums: owns the next lane and takes the
    // next item until none is left or STOP is pressed.
    void workOnOwnLane()
    {
        if (nextLane_.fetch_add(1, std::memory_order_relaxed) >= finished_.size())
            return;
        const std::unique_ptr<Lane> lane = makeLane_();
        for (std::size_t next;
             (next = nextItem_.fetch_add(1, std::memory_order_relaxed)) < items_.size() && !host_.stopRequested();)
            runItem(items_[next], *lane);
        const std::lock_guard lock(adding_);
        addLane_(*lane);
    }

    // Worker body: takes lanes until none is left or STOP is pressed.
    void work()
    {
        const std::size_t lanes = finished_.size();
        for (std::size_t lane; (lane = nextLane_.fetch_add(1, std::memory_order_relaxed)) < lanes;) {
            std::unique_ptr<Lane> owned = makeLane_();
            for (std::size_t next = lane; next < items_.size() && !host_.stopRequested(); next += lanes)
                runItem(items_[next], *owned);
            addInLaneOrder(lane, std::move(owned));
        }
    }

    // The position of the gauge: trunc(pairs done × inc).
    void reportProgress(std::uint64_t pairs)
    {
        host_.setProgress(static_cast<std::int64_t>(static_cast<double>(pairs) * scale_.inc));
    }

private:
    // Keeps a finished lane until the lanes before it are added.
    void addInLaneOrder(std::size_t lane, std::unique_ptr<Lane> owned)
    {
        const std::lock_guard lock(adding_);
        finished_[lane] = std::move(owned);
        for (; nextToAdd_ < finished_.size() && finished_[nextToAdd_]; ++nextToAdd_) {
            addLane_(*finished_[nextToAdd_]);
            finished_[nextToAdd_].reset();
        }
    }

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

    WorkItems items_;
    std::vector<std::unique_ptr<Lane>> finished_;
    MakeLane makeLane_;
    AddLane addLane_;
    PairProgressScale scale_;
    CalcHost& host_;
    std::mutex adding_;
    std::size_t nextToAdd_ = 0;
    std::atomic<std::size_t> nextLane_{0}, nextItem_{0};
    std::atomic<std::uint64_t> pairsDone_{0};
};

// Runs the blocks through lanes on all cores and adds each lane to the result
// by addLane(lane); when they all finished, the gauge shows every pair. After
// STOP or a failure the result is incomplete.
template <typename MakeLane, typename AddLane>
LoopEnd runLanes(std::span<const PairBlock> blocks, std::size_t bytesPerLane, MakeLane makeLane, AddLane addLane,
                 const PairProgressScale& scale, CalcHost& host, unsigned threads,
                 LaneSums sums = LaneSums::OrderDependent)
{
    using Lane = typename std::invoke_result_t<MakeLane&>::element_type;
    if (threads == 0)
        threads = host.ranks().cores();
    const std::size_t items = WorkItems(blocks).size();
    const bool exact = sums == LaneSums::Exact;
    const std::size_t count = laneCount(bytesPerLane, exact ? std::min<std::size_t>(items, threads) : items);
    // A lane that does not fit in memory says what it needed.
    auto makeOrReport = [makeLane = std::move(makeLane), bytesPerLane] {
        try {
            return makeLane();
        } catch (const std::bad_alloc&) {
            throw MemoryShortage(
                memoryNeedText("a thread's own copy of the histograms", static_cast<double>(bytesPerLane)));
        }
    };
    LaneRun<Lane, decltype(makeOrReport), AddLane> run(blocks, count, std::move(makeOrReport), std::move(addLane),
                                                       scale, host);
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
