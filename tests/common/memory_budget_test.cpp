// The texts that say how much memory a request needed.
#include <gtest/gtest.h>

#include "common/memory_budget.h"

using namespace grainex;

namespace {

TEST(MemoryNeedText, CountsInGroupsOfThreeAndSizesInBinaryUnits)
{
    struct Case {
        std::uint64_t count;
        const char* grouped;
    };
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1 000"}, Case{1234567, "1 234 567"},
                          Case{100000002, "100 000 002"}})
        EXPECT_EQ(groupedCount(c.count), c.grouped) << c.count;

    struct Size {
        double bytes;
        const char* text;
    };
    for (const Size& s : {Size{1023, "x needs 1023 B"}, Size{1024, "x needs 1.0 kB"}, Size{9876536, "x needs 9.4 MB"},
                          Size{1.5 * (1u << 30), "x needs 1.5 GB"}})
        EXPECT_EQ(memoryNeedText("x", s.bytes), s.text) << s.bytes;
}

}  // namespace
