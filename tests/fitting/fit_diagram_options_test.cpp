// The fit diagram's options: the range and baseline of the run, the rest
// from the after-fit choices, and a refused "points per unit".
#include <gtest/gtest.h>

#include "fitting/fit_diagram_options.h"

namespace grainex {
namespace {

// The two ends differ from each other, so options that swapped from and to would fail the first
// test.
FitRunRecord runWithBaseline(BaselinePage page)
{
    FitRunRecord run;
    run.settings.from = 1.5;
    run.settings.to = 9;
    run.shape.baseline = page;
    return run;
}

TEST(AfterFitDiagramOptions, TakeTheRangeAndBaselineOfTheRun)
{
    AfterFitSettings afterFit;
    // The blanks around the number must not matter: the text still has to give 20.
    afterFit.pointsPerUnit = " 20 ";
    afterFit.addBaseline = true;
    FitDiagramOptions options;
    std::string error;
    ASSERT_TRUE(afterFitDiagramOptions(afterFit, runWithBaseline(BaselinePage::sphere), true, options, error));
    EXPECT_EQ(options.pointsPerUnit, 20);
    EXPECT_EQ(options.from, 1.5);
    EXPECT_EQ(options.to, 9);
    EXPECT_TRUE(options.withBaseline);
    EXPECT_TRUE(options.addBaseline);
    // The same options object is passed again, so this call must set withBaseline back to false
    // and not just leave what the first call put there.
    ASSERT_TRUE(afterFitDiagramOptions(afterFit, runWithBaseline(BaselinePage::off), true, options, error));
    EXPECT_FALSE(options.withBaseline);
}

TEST(AfterFitDiagramOptions, TheErrorCurveNeedsTheOriginalDataAndTheyNeedMeasuredPoints)
{
    // The first three members go in, the last two are the options expected. The error curve needs
    // all three inputs: in the second case it is asked for and points are measured, yet without
    // the original data neither is drawn.
    struct Case {
        bool originalData, errorCurve, measured, drawsData, drawsErrors;
    };
    for (const Case c : {Case{true, true, true, true, true}, Case{false, true, true, false, false},
                         Case{true, true, false, false, false}, Case{true, false, true, true, false}}) {
        AfterFitSettings afterFit;
        afterFit.originalData = c.originalData;
        afterFit.errorCurve = c.errorCurve;
        FitDiagramOptions options;
        std::string error;
        ASSERT_TRUE(afterFitDiagramOptions(afterFit, runWithBaseline(BaselinePage::off), c.measured, options, error));
        EXPECT_EQ(options.addOriginalData, c.drawsData);
        EXPECT_EQ(options.plotErrorCurve, c.drawsErrors);
    }
}

TEST(AfterFitDiagramOptions, RefusePointsPerUnitThatAreNoWholeNumberInRange)
{
    // 20000000 is a positive whole number, so only its size can get it refused; 2.5 shows that a
    // fraction is refused and not cut to 2.
    for (const char* text : {"", "2.5", "0", "-3", "20000000", "x"}) {
        AfterFitSettings afterFit;
        afterFit.pointsPerUnit = text;
        FitDiagramOptions options;
        std::string error;
        EXPECT_FALSE(afterFitDiagramOptions(afterFit, runWithBaseline(BaselinePage::off), true, options, error))
            << text;
        // Only the field's name is looked for, which leaves the rest of the message free to
        // change.
        EXPECT_NE(error.find("points per unit"), std::string::npos) << text;
    }
}

// The text is converted as it stands, so 0.01 must compare equal without a tolerance, and a
// refusal must name the field by its label.
TEST(DeltaRCorrection, IsANumberOrSaysWhy)
{
    AfterFitSettings afterFit;
    afterFit.deltaRCorrection = "0.01";
    double correction = 0;
    std::string error;
    ASSERT_TRUE(deltaRCorrection(afterFit, correction, error));
    EXPECT_EQ(correction, 0.01);
    afterFit.deltaRCorrection = "one";
    EXPECT_FALSE(deltaRCorrection(afterFit, correction, error));
    EXPECT_NE(error.find("δ(r) correction"), std::string::npos);
}

}  // namespace
}  // namespace grainex
