#include <gtest/gtest.h>

#include <vector>

#include "fitting/peak_table.h"

using namespace grainex;
using V = std::vector<double>;

namespace {

struct TableCase {
    const char* name;
    PeakSource source;
    V r, h;
    V expectedR, expectedN;
};

TEST(PeakTable, HeightsScaledByAPowerOfTenOverTheDistance)
{
    // Powers of ten in single precision, as the scale is computed.
    const double deci = static_cast<double>(0.1f), centi = static_cast<double>(0.01f),
                 milli = static_cast<double>(0.001f);
    const TableCase cases[] = {
        {"empty bins are no peaks",
         PeakSource::buffer,
         {1, 2, 3, 4},
         {0, 250, 0, 40},
         {2, 4},
         {centi * 250 / 2, centi * 40 / 4}},
        {"file rows all peaks, r = 0 unscaled",
         PeakSource::file,
         {0, 1, 2},
         {7, 0, 30},
         {0, 1, 2},
         {7, 0, deci * 30 / 2}},
        {"scale in single precision", PeakSource::buffer, {1}, {1000}, {1}, {milli * 1000}},
        {"heights below 1 scaled up from the untruncated maximum",
         PeakSource::buffer,
         {2, 4},
         {0.5, 0.25},
         {2, 4},
         {10 * 0.5 / 2, 10 * 0.25 / 4}},
        {"all heights 0: s = 1", PeakSource::file, {1, 2}, {0, 0}, {1, 2}, {0, 0}},
        {"buffer bin at r = 0 keeps its height", PeakSource::buffer, {0, 1}, {5, 50}, {0, 1}, {5, deci * 50}},
        {"nothing but empty bins", PeakSource::buffer, {1, 2}, {0, 0}, {}, {}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PeakTable table = peakTable(c.r, c.h, c.source);
        EXPECT_EQ(table.r, c.expectedR);
        ASSERT_EQ(table.n.size(), c.expectedN.size());
        for (std::size_t i = 0; i < table.n.size(); ++i)
            EXPECT_DOUBLE_EQ(table.n[i], c.expectedN[i]) << "peak " << i;
    }
}

TEST(PeakTable, PartialHistogramsAreAdded)
{
    StResPdh pdh;
    pdh.distances.assign({1, 2});
    pdh.hist.resize(3);
    pdh.hist[0].assign({1, 0});
    pdh.hist[1].assign({2, 0});
    pdh.hist[2].assign({3, 5});
    const PeakTable table = peakTable(pdh, PeakSource::buffer);
    EXPECT_EQ(table.r, (V{1, 2}));
    EXPECT_EQ(table.n, (V{6, 2.5}));
}

}  // namespace
