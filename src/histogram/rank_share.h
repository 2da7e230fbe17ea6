#pragma once
// Dealing pair blocks to the ranks of a job that several processes share.
#include <span>
#include <vector>

#include "histogram/pair_loops.h"

namespace grainex {

// Rank r's share of the pairs of the blocks, of p ranks: the blocks' rows in
// order, cut into p runs of whole rows whose pair counts are as equal as whole
// rows allow (rank r takes the rows that begin at pair r·total/p or after, and
// before (r + 1)·total/p). A triangle's short rows thus go in longer runs. A
// single rank gets the blocks as they are.
std::vector<PairBlock> rankShare(std::span<const PairBlock> blocks, int rank, int ranks);

}  // namespace grainex
