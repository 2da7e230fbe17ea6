/*
 * Gives each rank a run of whole rows by walking all blocks with one running pair count. A rank's
 * upper cut is the next rank's lower cut, so no row is dealt twice.
 */
#include "histogram/rank_share.h"

#include <algorithm>
#include <cstdint>

namespace grainex {
namespace {

// total·r/p without overflow for any pair count and rank count.
std::uint64_t cutAt(std::uint64_t total, int rank, int ranks)
{
    const auto r = static_cast<std::uint64_t>(rank), p = static_cast<std::uint64_t>(ranks);
    // Quotient and remainder are scaled apart so that total·r is never formed: total 10, r = 2, p
    // = 3 gives 3·2 + 1·2/3 = 6, the floor of 20/3.
    return total / p * r + total % p * r / p;
}

std::uint64_t rowPairs(const PairBlock& block, std::uint64_t row)
{
    PairBlock one = block;
    one.rowBegin = row;
    one.rowEnd = row + 1;
    return pairCount(one);
}

}  // namespace

std::vector<PairBlock> rankShare(std::span<const PairBlock> blocks, int rank, int ranks)
{
    if (ranks == 1)
        return {blocks.begin(), blocks.end()};
    std::uint64_t total = 0;
    for (const PairBlock& block : blocks)
        total += pairCount(block);
    const std::uint64_t from = cutAt(total, rank, ranks), to = cutAt(total, rank + 1, ranks);
    std::vector<PairBlock> share;
    std::uint64_t before = 0;  // pairs of the rows before row i
    for (const PairBlock& block : blocks) {
        std::uint64_t first = block.rowEnd, last = block.rowEnd;
        for (std::uint64_t i = block.rowBegin; i < block.rowEnd; ++i) {
            // A row belongs to the rank in whose interval its first pair falls, even if its later
            // pairs pass the cut.
            if (before >= from && before < to) {
                first = std::min(first, i);
                last = i + 1;
            }
            before += rowPairs(block, i);
        }
        if (first < last) {
            PairBlock part = block;
            part.rowBegin = first;
            part.rowEnd = last;
            share.push_back(part);
        }
    }
    return share;
}

}  // namespace grainex
