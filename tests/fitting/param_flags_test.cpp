#include <gtest/gtest.h>

#include "fitting/param_flags.h"

using namespace grainex;

TEST(ParamFlags, CodeReadsAsFlagsTheFrameCanShow)
{
    struct Case {
        unsigned code;
        bool fittable, coupled;
        unsigned readBack;
    };
    const Case cases[] = {
        {0, false, false, 0}, {2, true, false, 2},
        {3, true, true, 3},   {1, false, false, 0},  // coupled but not fitted: not a state of the frame
        {7, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ParamField field{"1", true, true};
        setFlagsCode(field, c.code);
        EXPECT_EQ(field.fittable, c.fittable);
        EXPECT_EQ(field.coupled, c.coupled);
        EXPECT_EQ(coupledEnabled(field), c.fittable);
        EXPECT_EQ(getFlagsCode(field), c.readBack);
        EXPECT_EQ(field.text, "1");
    }
    EXPECT_EQ(getFlagsCode({"1", false, true}), 0u);  // "c." without "f." is stored as neither
}

TEST(ParamFlags, FittableClickTakesCoupledAlong)
{
    ParamField field;
    setFlagsCode(field, 2);
    clickFittable(field, false);
    EXPECT_FALSE(field.coupled);
    EXPECT_FALSE(coupledEnabled(field));
    clickFittable(field, true);
    EXPECT_TRUE(field.coupled);
    EXPECT_TRUE(coupledEnabled(field));
    EXPECT_EQ(getFlagsCode(field), 3u);
}
