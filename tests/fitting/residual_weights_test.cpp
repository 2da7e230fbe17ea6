/*
 * Checks the straight line a * x + b that gives residual weights over a data range, first as
 * numbers and then through the texts of the input boxes, where a refusal has to leave the old
 * texts standing.
 */
#include <gtest/gtest.h>

#include "common/number_text.h"
#include "fitting/residual_weights.h"

using namespace grainex;

namespace {

// The weight reaches the typed value at both ends of the range.
TEST(ResidualWeights, WeightRunsFromItsStartValueToItsEndValue)
{
    const struct {
        double weightFrom, weightTo, from, to;
    } cases[] = {{1, 2, 2.5, 4}, {2, 1, 0, 10}, {1, 1, -3, 3}, {0.3, 7.1, 10, 1.5}};
    for (const auto& c : cases) {
        const auto weights = linearWeights(c.weightFrom, c.weightTo, c.from, c.to);
        ASSERT_TRUE(weights);
        EXPECT_NEAR(weights->a * c.from + weights->b, c.weightFrom, 1e-12);
        EXPECT_NEAR(weights->a * c.to + weights->b, c.weightTo, 1e-12);
    }
    EXPECT_FALSE(linearWeights(1, 2, 3, 3));
    // The range is not zero, but 1 / 1e-310 overflows a double, so there is no finite slope.
    EXPECT_FALSE(linearWeights(1, 2, 0, 1e-310));
}

TEST(ResidualWeights, BoxesGiveTextsThatReadBackOrAMessage)
{
    // The slope is the change in weight over the range: 1 to 2 over 2.5 to 4 gives 1 / 1.5, and b
    // = 1 - 2.5 / 1.5. An empty box is reported before an unreadable one, as the blank weight
    // beside "x" shows.
    const struct {
        const char* name;
        WeightBoxes boxes;
        bool accepted;
        const char* a;
        const char* b;
        std::string message;
    } cases[] = {
        {"1 rising to 2", {"1", "2", "0", "10"}, true, "0.1", "1", ""},
        {"a third", {"1", "2", "2.5", "4"}, true, "0.6666666666666666", "-0.6666666666666665", ""},
        {"data to empty", {"1", "2", "0", ""}, false, "7", "8", kEmptyWeightBox},
        {"weight blank", {" ", "2", "0", "x"}, false, "7", "8", kEmptyWeightBox},
        {"equal bounds", {"1", "2", "3", "3"}, false, "7", "8", kEqualWeightBounds},
        {"text for a number", {"1", "two", "0", "10"}, false, "7", "8", conversionError("two")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WeightTexts texts{"7", "8"};
        std::string message;
        EXPECT_EQ(weightTexts(c.boxes, texts, message), c.accepted);
        EXPECT_EQ(texts.a, c.a);
        EXPECT_EQ(texts.b, c.b);
        EXPECT_EQ(message, c.message);
    }
}

}  // namespace
