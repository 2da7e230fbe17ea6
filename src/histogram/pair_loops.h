#pragma once
// Binning of every atom pair of a model on all cores. The pairs are dealt into
// lanes with histograms of their own, summed in a fixed order at the end:
// one-bin counts are whole numbers and come out exactly as a sequential run
// gives them; two-bin shares agree with it within rounding and are the same on
// every run, whatever the number of threads.
#include <cstdint>
#include <span>
#include <vector>

#include "common/calc_host.h"
#include "common/calc_run.h"
#include "model/grain_node.h"

namespace grainex {

// The positions of a model's atoms, copied for a run: the run owns them, so the
// model may change while it bins, and the loops read three flat arrays.
struct PairCoordinates {
    std::vector<double> x, y, z;
    static PairCoordinates of(const NodeList& nodes);
    std::uint64_t size() const { return x.size(); }
};

// A set of pairs binned into one histogram: rows × columns, or, for a
// triangle, the pairs (i, j) with j > i of the same range.
struct PairBlock {
    std::uint64_t rowBegin, rowEnd;
    std::uint64_t colBegin, colEnd;
    bool triangle;
    std::size_t target;  // index into the histogram list
};

std::uint64_t pairCount(const PairBlock& block);

// The progress gauge for a pair loop over N atoms: the maximum stays below 2^31
// for any model size because each pair advances the counter by inc ≤ 1.
struct PairProgressScale {
    double inc = 1.0;
    std::int64_t max = 0;
};
PairProgressScale pairProgressScale(std::uint64_t atoms);

struct PairBinning {
    double binWidth;
    bool oneBinMode;
    std::uint32_t binCount;
};

// Bytes the lanes of binPairs take at most for that many histograms.
std::size_t binPairsMemory(std::size_t targets, const PairBinning& binning);

// Adds every pair distance of the blocks to histograms[block.target] (each
// binCount long, zero-filled by the caller). After every few rows the
// position trunc(pairs done × scale.inc) goes to the host, and STOP is
// polled. A distance beyond the histogram is dropped, with one warning tone
// per run.
// Failed: a thread could not get its memory; the others have stopped too.
LoopEnd binPairs(const PairCoordinates& coords, std::span<const PairBlock> blocks, const PairBinning& binning,
                 std::span<double* const> histograms, const PairProgressScale& scale, CalcHost& host,
                 unsigned threads = 0);

}  // namespace grainex
