#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fitting/config_inputs.h"
#include "fitting/fit_config_read.h"
#include "fitting/fit_config_write.h"
#include "fitting/fit_model.h"
#include "fitting/function_factory.h"

using namespace grainex;
using grainex::testing::gaussInput;
using grainex::testing::modelOf;
using grainex::testing::polyGaussInput;
using V = std::vector<double>;

namespace {

// The peaks and baseline of polyGaussInput with a, b, c, p1 and D/2 given.
std::vector<V> polyGaussRecords(double a, double b, double p1, double halfDiameter)
{
    return {
        {a, b, 0.125, 0.666666666667, 1.75, 0, 0, 1, p1, 0.03, 0, 0, 2, halfDiameter},
        {0.3, b, 0.125, 1.25, 2.5, 0, 0, 1, p1, 0.03, 0, 0, 2, halfDiameter},
        {a, 1.01234567891, 0.2, 0.5, 2.8, 0, 0, 1, p1, 0.03, 0, 0, 2, halfDiameter},
        {1e-5, 0, 0, 0, 0, 0, 0, 1, p1, 0.03, 0, 0, 0, halfDiameter},
    };
}

// The sum of functions made afresh from the records.
double sumOf(const std::vector<V>& records, double x)
{
    double sum = 0.0;
    for (std::size_t f = 0; f < records.size(); ++f) {
        auto function = f + 1 < records.size() ? funcPolyGauss14v() : funcBaseLine14v();
        function->config(0, records[f]);
        sum += (*function)(x);
    }
    return sum;
}

}  // namespace

TEST(FitModel, RoundTripGivesTheWindowsStartValues)
{
    const FitModel model = modelOf(polyGaussInput());
    ASSERT_EQ(model.functionCount(), 4u);
    // Shared a, b, c, p1, D/2 (p3 is shared but held), then peak 2's own scale,
    // peak 3's own position and width, the baseline's slope.
    EXPECT_EQ(model.params(), (V{0.1, 1, 0.125, 0.01, 10, 0.3, 1.01234567891, 0.2, 1e-5}));
    EXPECT_EQ(model.records(), polyGaussRecords(0.1, 1, 0.01, 10));
    for (const double x : {1.6, 2.55, 2.9, 19.0})
        EXPECT_NEAR(model(x), sumOf(polyGaussRecords(0.1, 1, 0.01, 10), x), 1e-12) << x;
}

TEST(FitModel, CoupledValuesMoveEveryFunctionAndReleasedOnesStayTheirOwn)
{
    FitModel model = modelOf(polyGaussInput());
    model.setParams(V{0.5, 1.02, 0.125, 0.02, 9, 0.3, 1.01234567891, 0.2, 1e-5});
    // The released scale of peak 2 and the released position of peak 3 stay;
    // p1 and D/2 move the peaks and the baseline alike.
    const auto expected = polyGaussRecords(0.5, 1.02, 0.02, 9);
    EXPECT_EQ(model.records(), expected);
    EXPECT_NEAR(model(2.55), sumOf(expected, 2.55), 1e-12);
}

TEST(FitModel, ParametersAreFoundByFunctionAndLetter)
{
    const FitModel model = modelOf(polyGaussInput());
    const struct {
        std::size_t function;
        int param;
        std::optional<std::size_t> index;
    } cases[] = {
        {0, prm::a, 0},
        {1, prm::a, 5},
        {2, prm::a, 0},
        {2, prm::b, 6},
        {2, prm::c, 7},
        {0, prm::i, 3},
        {3, prm::i, 3},
        {3, prm::n, 4},
        {3, prm::a, 8},
        {0, prm::k, std::nullopt},  // shared but held
        {0, prm::d, std::nullopt},
        {3, prm::h, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model.paramIndex(c.function, c.param), c.index) << c.function << paramLetter(c.param);
    EXPECT_EQ(model.paramCount(), 9u);
}

TEST(FitModel, GaussPageWithSphereBaseline)
{
    FitModel model = modelOf(gaussInput());
    // Shared b (f is shared but held, c released by the only peak), the
    // peak's own a and c, the sphere's slope and radius.
    EXPECT_EQ(model.params(), (V{1, 2.5, 0.07, -10, 9}));
    model.setParams(V{1.01, 2, 0.08, -5, 8});
    EXPECT_EQ(model.records(), (std::vector<V>{{2, 1.01, 0.08, 4, 2.5, 0}, {-5, 8}}));
    auto peak = funcGaussCA6();
    peak->config(0, V{2, 1.01, 0.08, 4, 2.5, 0});
    auto sphere = funcBackground20();
    sphere->config(0, V{-5, 8});
    EXPECT_NEAR(model(2.6), (*peak)(2.6) + (*sphere)(2.6), 1e-12);
}
