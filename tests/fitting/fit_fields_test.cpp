/*
 * Checks that the eps buttons scale both tolerance fields together and rewrite them as text, or
 * leave both alone and give a message.
 */
#include <gtest/gtest.h>

#include "common/number_text.h"
#include "fitting/fit_fields.h"

using namespace grainex;

namespace {

TEST(EpsButtons, StepBothFieldsInScientificNotation)
{
    // The left button scales by 10 and the right one by 1000: 2.5 divided with the right button
    // becomes 2.5E-03.
    const struct {
        EpsStep step;
        MouseButton button;
        const char *abs, *rel, *expectedAbs, *expectedRel;
    } cases[] = {
        {EpsStep::multiply, MouseButton::left, "1e-3", "1e-3", "1.0E-02", "1.0E-02"},
        {EpsStep::multiply, MouseButton::right, "1e-3", "1e-3", "1.0E+00", "1.0E+00"},
        {EpsStep::divide, MouseButton::left, "1e-3", "0.05", "1.0E-04", "5.0E-03"},
        {EpsStep::divide, MouseButton::right, "2.5", "1e-3", "2.5E-03", "1.0E-06"},
    };
    for (const auto& c : cases) {
        std::string abs = c.abs, rel = c.rel, message;
        ASSERT_TRUE(stepEps(c.step, c.button, abs, rel, message)) << message;
        EXPECT_EQ(abs, c.expectedAbs);
        EXPECT_EQ(rel, c.expectedRel);
        EXPECT_EQ(parseNumber(abs), parseNumber(c.expectedAbs));
    }
}

TEST(EpsButtons, ABadFieldChangesNeither)
{
    // In the second case the first field is good and must stay as it is, so both have to be
    // checked before either is written. In the third, 1e306 · 1000 = 1e309 is beyond the largest
    // double, about 1.8e308.
    const struct {
        const char *abs, *rel;
    } cases[] = {{"x", "1e-3"}, {"1e-3", ""}, {"1e306", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.abs);
        std::string abs = c.abs, rel = c.rel, message;
        EXPECT_FALSE(stepEps(EpsStep::multiply, MouseButton::right, abs, rel, message));
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(abs, c.abs);
        EXPECT_EQ(rel, c.rel);
    }
}

}  // namespace
