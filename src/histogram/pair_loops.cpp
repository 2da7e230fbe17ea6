#include "histogram/pair_loops.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "histogram/binning.h"

namespace grainex {
namespace {

// Rows of one work item, and the columns of one tile: the tile's coordinates
// (3 × 512 doubles) stay in the first-level cache while a row chunk sweeps it.
constexpr std::uint64_t kRowChunk = 16;
constexpr std::uint64_t kTile = 512;

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GRAINEX_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define GRAINEX_VECTOR_CLONES
#endif

// One-bin indices of the distances from (xi, yi, zi) to n atoms; an index
// beyond the histogram (or of a non-finite distance) becomes binCount, the
// sink slot.
GRAINEX_VECTOR_CLONES
void oneBinIndices(const double* __restrict x, const double* __restrict y, const double* __restrict z, std::uint64_t n,
                   double xi, double yi, double zi, double invWidth, std::uint32_t binCount,
                   std::uint32_t* __restrict out)
{
    for (std::uint64_t j = 0; j < n; ++j) {
        const double dx = x[j] - xi, dy = y[j] - yi, dz = z[j] - zi;
        const std::uint32_t k = oneBinIndex(__builtin_sqrt((dx * dx + dy * dy) + dz * dz), invWidth);
        out[j] = k < binCount ? k : binCount;
    }
}

// Two-bin shares: lower grid point and the fraction for the upper one. A pair
// whose upper grid point lies beyond the histogram goes to the sink slots
// binCount, binCount + 1.
GRAINEX_VECTOR_CLONES
void twoBinShares(const double* __restrict x, const double* __restrict y, const double* __restrict z, std::uint64_t n,
                  double xi, double yi, double zi, double invWidth, std::uint32_t binCount,
                  std::uint32_t* __restrict out, double* __restrict fraction)
{
    const std::uint32_t lastLower = binCount - 1;
    for (std::uint64_t j = 0; j < n; ++j) {
        const double dx = x[j] - xi, dy = y[j] - yi, dz = z[j] - zi;
        const TwoBinShare share = twoBinShare(__builtin_sqrt((dx * dx + dy * dy) + dz * dz), invWidth);
        fraction[j] = share.fraction;
        out[j] = share.k < lastLower ? share.k : binCount;
    }
}

// A chunk of rows of one block.
struct WorkItem {
    const PairBlock* block;
    std::uint64_t rowBegin, rowEnd;
    std::uint64_t pairs;
};

std::vector<WorkItem> splitIntoWork(std::span<const PairBlock> blocks)
{
    std::vector<WorkItem> items;
    for (const auto& block : blocks) {
        for (std::uint64_t r = block.rowBegin; r < block.rowEnd; r += kRowChunk) {
            PairBlock part = block;
            part.rowBegin = r;
            part.rowEnd = std::min(block.rowEnd, r + kRowChunk);
            items.push_back({&block, part.rowBegin, part.rowEnd, pairCount(part)});
        }
    }
    return items;
}

// Buffers of one thread for the distances of one row and one tile.
struct RowScratch {
    alignas(64) std::uint32_t index[kTile];
    alignas(64) double fraction[kTile];
};

// The histograms of one lane: one slice per target, two sink slots at the end
// of each. One-bin counts are integers, flushed into 64-bit totals before a
// 32-bit count could overflow.
class LaneHistograms {
public:
    LaneHistograms(std::size_t targets, std::uint32_t binCount, bool oneBinMode)
        : stride_(std::size_t(binCount) + 2), oneBinMode_(oneBinMode)
    {
        if (oneBinMode) {
            counts_.assign(targets * stride_, 0);
            totals_.assign(targets * stride_, 0);
        } else {
            shares_.assign(targets * stride_, 0.0);
        }
    }

    static std::size_t bytesPerTarget(std::uint32_t binCount, bool oneBinMode)
    {
        return (std::size_t(binCount) + 2) *
               (oneBinMode ? sizeof(std::uint32_t) + sizeof(std::uint64_t) : sizeof(double));
    }

    void binRowOneBin(const PairCoordinates& c, std::uint64_t i, std::uint64_t c0, std::uint64_t c1, double invWidth,
                      std::uint32_t binCount, std::size_t target, RowScratch& scratch)
    {
        std::uint32_t* counts = counts_.data() + target * stride_;
        oneBinIndices(c.x.data() + c0, c.y.data() + c0, c.z.data() + c0, c1 - c0, c.x[i], c.y[i], c.z[i], invWidth,
                      binCount, scratch.index);
        const std::uint64_t n = c1 - c0;
        for (std::uint64_t j = 0; j < n; ++j)
            ++counts[scratch.index[j]];
    }

    void binRowTwoBin(const PairCoordinates& c, std::uint64_t i, std::uint64_t c0, std::uint64_t c1, double invWidth,
                      std::uint32_t binCount, std::size_t target, RowScratch& scratch)
    {
        double* shares = shares_.data() + target * stride_;
        twoBinShares(c.x.data() + c0, c.y.data() + c0, c.z.data() + c0, c1 - c0, c.x[i], c.y[i], c.z[i], invWidth,
                     binCount, scratch.index, scratch.fraction);
        const std::uint64_t n = c1 - c0;
        for (std::uint64_t j = 0; j < n; ++j) {
            shares[scratch.index[j] + 1] += scratch.fraction[j];
            shares[scratch.index[j]] += 1.0 - scratch.fraction[j];
        }
    }

    // Called before a work item: keeps every 32-bit count below overflow.
    void prepareFor(std::uint64_t pairs)
    {
        if (!oneBinMode_)
            return;
        if (pending_ + pairs > UINT32_MAX)
            flush();
        pending_ += pairs;
    }

    // Adds this lane's histograms to the results; returns the number of
    // distances that fell beyond them.
    double addInto(std::span<double* const> histograms, std::uint32_t binCount)
    {
        flush();
        double dropped = 0;
        for (std::size_t t = 0; t < histograms.size(); ++t) {
            const std::size_t base = t * stride_;
            for (std::uint32_t k = 0; k < binCount; ++k)
                histograms[t][k] += value(base + k);
            dropped += value(base + binCount) + value(base + binCount + 1);
        }
        return dropped;
    }

private:
    double value(std::size_t slot) const { return oneBinMode_ ? static_cast<double>(totals_[slot]) : shares_[slot]; }
    void flush()
    {
        for (std::size_t s = 0; s < counts_.size(); ++s) {
            totals_[s] += counts_[s];
            counts_[s] = 0;
        }
        pending_ = 0;
    }

    std::size_t stride_;
    bool oneBinMode_;
    std::vector<std::uint32_t> counts_;
    std::vector<std::uint64_t> totals_;
    std::vector<double> shares_;
    std::uint64_t pending_ = 0;
};

// The work is dealt into a fixed number of lanes (item i to lane i mod L),
// each with histograms of its own, filled by one thread at a time in item
// order and summed in lane order at the end. The sums thus do not depend on
// the number of threads or their timing: two-bin shares come out the same on
// every run. L depends only on the histogram size (at most 256 MB of lanes).
std::size_t laneCount(std::size_t targets, const PairBinning& binning)
{
    constexpr std::size_t kMaxLanes = 64, kLaneBudget = std::size_t(256) << 20;
    const std::size_t perLane = targets * LaneHistograms::bytesPerTarget(binning.binCount, binning.oneBinMode);
    return std::clamp<std::size_t>(kLaneBudget / std::max<std::size_t>(perLane, 1), 1, kMaxLanes);
}

class PairRun {
public:
    PairRun(const PairCoordinates& coords, std::span<const PairBlock> blocks, const PairBinning& binning,
            std::span<double* const> histograms, const PairProgressScale& scale, CalcHost& host)
        : coords_(coords), items_(splitIntoWork(blocks)), binning_(binning), histograms_(histograms), scale_(scale),
          host_(host)
    {
        const std::size_t lanes = laneCount(histograms.size(), binning);
        for (std::size_t l = 0; l < lanes; ++l)
            lanes_.push_back(std::make_unique<LaneHistograms>(histograms.size(), binning.binCount, binning.oneBinMode));
    }

    // Worker body: takes lanes until none is left or STOP is pressed.
    void work()
    {
        auto scratch = std::make_unique<RowScratch>();
        const double invWidth = 1.0 / binning_.binWidth;
        const std::size_t lanes = lanes_.size();
        for (std::size_t lane; (lane = nextLane_.fetch_add(1, std::memory_order_relaxed)) < lanes;) {
            for (std::size_t next = lane; next < items_.size() && !host_.stopRequested(); next += lanes) {
                const WorkItem& item = items_[next];
                lanes_[lane]->prepareFor(item.pairs);
                binItem(item, *lanes_[lane], invWidth, *scratch);
                reportProgress(pairsDone_.fetch_add(item.pairs, std::memory_order_relaxed) + item.pairs);
            }
        }
    }

    // Sums the lanes into the results; returns the distances that fell beyond them.
    double addInto()
    {
        double dropped = 0;
        for (auto& lane : lanes_)
            dropped += lane->addInto(histograms_, binning_.binCount);
        return dropped;
    }

    // The position of the gauge: trunc(pairs done × inc).
    void reportProgress(std::uint64_t pairs)
    {
        host_.setProgress(static_cast<std::int64_t>(static_cast<double>(pairs) * scale_.inc));
    }

private:
    void binItem(const WorkItem& item, LaneHistograms& lane, double invWidth, RowScratch& scratch)
    {
        const PairBlock& block = *item.block;
        for (std::uint64_t c0 = block.colBegin; c0 < block.colEnd; c0 += kTile) {
            const std::uint64_t c1 = std::min(block.colEnd, c0 + kTile);
            for (std::uint64_t i = item.rowBegin; i < item.rowEnd; ++i) {
                const std::uint64_t first = block.triangle ? std::max(c0, i + 1) : c0;
                if (first >= c1)
                    continue;
                if (binning_.oneBinMode)
                    lane.binRowOneBin(coords_, i, first, c1, invWidth, binning_.binCount, block.target, scratch);
                else
                    lane.binRowTwoBin(coords_, i, first, c1, invWidth, binning_.binCount, block.target, scratch);
            }
        }
    }

    const PairCoordinates& coords_;
    std::vector<WorkItem> items_;
    PairBinning binning_;
    std::span<double* const> histograms_;
    PairProgressScale scale_;
    CalcHost& host_;
    std::vector<std::unique_ptr<LaneHistograms>> lanes_;
    std::atomic<std::size_t> nextLane_{0};
    std::atomic<std::uint64_t> pairsDone_{0};
};

}  // namespace

std::size_t binPairsMemory(std::size_t targets, const PairBinning& binning)
{
    return laneCount(targets, binning) * targets * LaneHistograms::bytesPerTarget(binning.binCount, binning.oneBinMode);
}

std::uint64_t pairCount(const PairBlock& block)
{
    const std::uint64_t rows = block.rowEnd - block.rowBegin;
    if (!block.triangle)
        return rows * (block.colEnd - block.colBegin);
    // Row i pairs with the columns after it: (colEnd - i - 1) each.
    std::uint64_t pairs = 0;
    for (std::uint64_t i = block.rowBegin; i < block.rowEnd; ++i)
        pairs += block.colEnd > i + 1 ? block.colEnd - i - 1 : 0;
    return pairs;
}

PairProgressScale pairProgressScale(std::uint64_t atoms)
{
    PairProgressScale scale;
    double ns = static_cast<double>(atoms);
    if (ns > 65535) {
        do {
            scale.inc *= 0.25;
            ns *= 0.5;
        } while (ns > 65535);
    }
    scale.max = static_cast<std::int64_t>(ns * 0.5 * (ns - 1));
    return scale;
}

PairCoordinates PairCoordinates::of(const NodeList& nodes)
{
    PairCoordinates c;
    c.x.reserve(nodes.size());
    c.y.reserve(nodes.size());
    c.z.reserve(nodes.size());
    for (const auto& node : nodes) {
        c.x.push_back(node.x);
        c.y.push_back(node.y);
        c.z.push_back(node.z);
    }
    return c;
}

LoopEnd binPairs(const PairCoordinates& coords, std::span<const PairBlock> blocks, const PairBinning& binning,
                 std::span<double* const> histograms, const PairProgressScale& scale, CalcHost& host, unsigned threads)
{
    PairRun run(coords, blocks, binning, histograms, scale, host);
    const LoopEnd end = runOnAllCores(
        host, [&] { run.work(); }, threads);
    if (end != LoopEnd::Finished)
        return end;
    std::uint64_t pairs = 0;
    for (const PairBlock& block : blocks)
        pairs += pairCount(block);
    run.reportProgress(pairs);
    if (run.addInto() > 0)
        host.warningTone(kWarningToneHz, kWarningToneMs);
    return end;
}

}  // namespace grainex
