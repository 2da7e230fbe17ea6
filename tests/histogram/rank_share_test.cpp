#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "histogram/rank_share.h"

namespace grainex {
namespace {

struct ShareCase {
    const char* name;
    std::vector<PairBlock> blocks;
};

// The longest row of the blocks: how far a cut at whole rows may miss.
std::uint64_t longestRow(const std::vector<PairBlock>& blocks)
{
    std::uint64_t longest = 0;
    for (const PairBlock& b : blocks)
        longest = std::max(longest, b.colEnd - b.colBegin);
    return longest;
}

// Every row of every block goes to exactly one rank, the ranks take them in
// order, and each rank's pairs are within one row of an equal share.
TEST(RankShareTest, RanksTakeEveryRowOnceInOrderWithBalancedPairs)
{
    const std::uint64_t n = 1000, nA = 400;
    const ShareCase cases[] = {
        {"one triangle", {{0, n, 0, n, true, 0}}},
        {"biatomic", {{0, nA, 0, nA, true, 0}, {0, nA, nA, n, false, 1}, {nA, n, nA, n, true, 2}}},
        {"radial rows", {{7, 8, 0, 7, false, 0}, {7, 8, 8, n, false, 0}}},
        {"fewer rows than ranks", {{0, 3, 0, 3, true, 0}}},
    };
    for (const ShareCase& c : cases) {
        std::uint64_t total = 0;
        for (const PairBlock& b : c.blocks)
            total += pairCount(b);
        for (int ranks = 1; ranks <= 7; ++ranks) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(ranks) + " ranks");
            std::vector<PairBlock> dealt;
            for (int r = 0; r < ranks; ++r) {
                const std::vector<PairBlock> share = rankShare(c.blocks, r, ranks);
                std::uint64_t pairs = 0;
                for (const PairBlock& part : share)
                    pairs += pairCount(part);
                const double fair = static_cast<double>(total) / ranks;
                EXPECT_LE(std::abs(static_cast<double>(pairs) - fair), static_cast<double>(longestRow(c.blocks)));
                dealt.insert(dealt.end(), share.begin(), share.end());
            }
            // In rank order the parts tile the blocks' rows without gap or overlap.
            std::size_t part = 0;
            for (const PairBlock& block : c.blocks) {
                std::uint64_t row = block.rowBegin;
                for (; part < dealt.size() && dealt[part].target == block.target &&
                       dealt[part].colBegin == block.colBegin && dealt[part].rowBegin == row;
                     ++part) {
                    EXPECT_EQ(dealt[part].colEnd, block.colEnd);
                    EXPECT_EQ(dealt[part].triangle, block.triangle);
                    row = dealt[part].rowEnd;
                }
                // Rows with no pair may be left out at the end.
                PairBlock rest = block;
                rest.rowBegin = row;
                EXPECT_EQ(pairCount(rest), 0u) << "rows from " << row << " not dealt";
            }
            EXPECT_EQ(part, dealt.size());
        }
    }
}

}  // namespace
}  // namespace grainex
