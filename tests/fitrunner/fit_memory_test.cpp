// A fit that does not find its memory ends as out of memory, whichever
// allocation fails: one of GSL's, refused by the memory check, or one of the
// model's evaluation inside GSL's callbacks, which throws std::bad_alloc.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "app/measured_data.h"
#include "common/memory_budget.h"
#include "engine_cases.h"
#include "failing_allocations.h"
#include "fitrunner/engine_run.h"
#include "fitting/fit_config_read.h"
#include "support/thread_sanitizer.h"

namespace grainex {
namespace {

// The synthetic fit of three peaks on a sphere baseline, ready for fitModel.
class SyntheticFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConfigError error;
        ASSERT_TRUE(readFitConfig(testing::syntheticConfig(), config_, error)) << error.message();
        MeasuredCurve curve;
        std::string readError;
        ASSERT_TRUE(readDATfile(testing::syntheticData({}), curve, readError)) << readError;
        points_.x = curve.x;
        points_.y = curve.y;
        points_.weight.assign(curve.x.size(), 1.0);
    }

    FitOutcome fit(const SolverSettings& settings)
    {
        FitModel model(config_);
        return fitModel(model, points_, settings);
    }

    // Every allocation allowed: the budget's reading of the system would
    // allocate too.
    SolverSettings settings() const
    {
        return {FitMethod::lm, 200, 0.0, 1e-8, 0.0, [](double) { return true; }};
    }

    FitConfig config_;
    FitPoints points_;
};

TEST_F(SyntheticFitTest, EachOfGslsAllocationsThatIsRefusedEndsTheFitAsOutOfMemory)
{
    std::size_t asked = 0;
    SolverSettings counting = settings();
    counting.mayAllocate = [&](double) { return ++asked, true; };
    ASSERT_EQ(fit(counting).end, FitEnd::converged);
    // The fit as a whole, the start vector, the workspace, and four of the
    // covariance.
    EXPECT_GE(asked, 7u);

    for (std::size_t refused = 1; refused <= asked; ++refused) {
        SCOPED_TRACE(refused);
        std::size_t k = 0;
        SolverSettings refusing = settings();
        refusing.mayAllocate = [&](double) { return ++k != refused; };
        const FitOutcome outcome = fit(refusing);
        EXPECT_EQ(outcome.end, FitEnd::outOfMemory);
        EXPECT_TRUE(outcome.covarianceDiagonal.empty());
    }
}

// Before the solver starts, std::bad_alloc leaves fitModel through C++ frames
// only; from GSL's callbacks it must not escape at all.
TEST_F(SyntheticFitTest, MemoryThatRunsOutInTheModelsEvaluationEndsTheFitAsOutOfMemory)
{
    if (testing::kThreadSanitizer)
        GTEST_SKIP() << "ThreadSanitizer's runtime replaces operator new itself";
    testing::failAllocation(0);
    ASSERT_EQ(fit(settings()).end, FitEnd::converged);
    const std::size_t allocations = testing::allocationsCounted();

    std::size_t endedInCallbacks = 0;
    for (std::size_t failing = 1; failing <= allocations; ++failing) {
        SCOPED_TRACE(failing);
        testing::failAllocation(failing);
        try {
            const FitEnd end = fit(settings()).end;
            testing::failAllocation(0);
            EXPECT_EQ(end, FitEnd::outOfMemory);
            endedInCallbacks += end == FitEnd::outOfMemory;
        } catch (const std::bad_alloc&) {
            testing::failAllocation(0);
        }
    }
    EXPECT_GT(endedInCallbacks, 0u);
}

TEST(FitMemory, AFitTheBudgetCannotHoldEndsWithItsCodeAndSizes)
{
    const auto folder = testing::freshFolder("fit_budget");
    testing::writeFile(folder / "conffit.txt", testing::syntheticConfig());
    testing::writeFile(folder / "exp.dat", testing::syntheticData({}));
    const std::uint64_t budget = static_cast<std::uint64_t>(fitMemoryEstimate(501, 5)) - 1;
    const ScopedMemoryBudget small(budget);
    const EngineReport report = runEngine({folder / "conffit.txt", folder / "exp.dat", FitMethod::lm, true});
    EXPECT_EQ(report.code, kOutOfMemory);
    EXPECT_EQ(report.message, "not enough memory");
    EXPECT_EQ(report.details, "a fit of 5 parameters on 501 points takes up to " + std::to_string(budget + 1) +
                                  " bytes, " + std::to_string(budget) + " are available");
}

TEST(FitMemory, ADeviceForAnInputIsNotRead)
{
    const auto folder = testing::freshFolder("fit_device");
    testing::writeFile(folder / "conffit.txt", testing::syntheticConfig());
    const EngineReport config = runEngine({"/dev/zero", folder / "exp.dat", FitMethod::lm, false});
    EXPECT_EQ(config.code, kCannotRead);
    EXPECT_EQ(config.details, "/dev/zero: it is a character device, not a regular file");
    const EngineReport data = runEngine({folder / "conffit.txt", "/dev/zero", FitMethod::lm, false});
    EXPECT_EQ(data.code, kCannotRead);
    EXPECT_EQ(data.details, "/dev/zero: it is a character device, not a regular file");
}

}  // namespace
}  // namespace grainex
