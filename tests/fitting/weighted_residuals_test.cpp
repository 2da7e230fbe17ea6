#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fitting/config_inputs.h"
#include "fitting/weighted_residuals.h"

using namespace grainex;
using grainex::testing::gaussInput;
using grainex::testing::modelOf;
using grainex::testing::polyGaussInput;
using V = std::vector<double>;

namespace {

struct Points {
    V x;
    V y;
    V weight;
};

// 601 points over 1.5 … 4.5, where the peaks of both inputs rise and are cut
// off, ascending or descending; weights 4 − x, 0 beyond x = 4.
Points points(bool ascending)
{
    Points points;
    for (int i = 0; i <= 600; ++i) {
        const double x = ascending ? 1.5 + 0.005 * i : 4.5 - 0.005 * i;
        points.x.push_back(x);
        points.y.push_back(0.2 * std::sin(3.0 * x));
        points.weight.push_back(std::max(0.0, 4.0 - x));
    }
    return points;
}

// √w·(model − y) with every function evaluated at every point.
V wholeModelResiduals(FitModel& model, const V& params, const Points& points)
{
    model.setParams(params);
    V residuals(points.x.size());
    for (std::size_t i = 0; i < residuals.size(); ++i)
        residuals[i] = (model(points.x[i]) - points.y[i]) * std::sqrt(points.weight[i]);
    return residuals;
}

}  // namespace

// Leaving out the points where a function is cut off changes no bit: the
// residuals and every Jacobian column equal the forward differences of the
// whole model, for GSL's step and for one that moves peaks across many points.
TEST(WeightedResiduals, EqualTheWholeModelToTheLastBit)
{
    const struct {
        const char* name;
        FitConfigInput input;
        bool ascending;
        double step;
    } cases[] = {
        {"RDH peaks, Poly 7", polyGaussInput(), true, 1.4901161193847656e-08},
        {"RDH peaks, large step", polyGaussInput(), true, 0.3},
        {"RDH peaks, x descending", polyGaussInput(), false, 0.3},
        {"constant-area peaks, sphere", gaussInput(), true, 0.3},
    };
    for (const auto& c : cases) {
        FitModel model = modelOf(c.input);
        const Points pts = points(c.ascending);
        const V params = model.params();
        const std::size_t n = pts.x.size();
        const std::size_t p = params.size();
        WeightedResiduals residuals(model, pts.x, pts.y, pts.weight);

        V r(n);
        ASSERT_TRUE(residuals.evaluate(params, r)) << c.name;
        EXPECT_EQ(r, wholeModelResiduals(model, params, pts)) << c.name;

        V jacobian(n * p, -1.0);
        ASSERT_TRUE(residuals.jacobian(params, c.step, jacobian, p)) << c.name;
        EXPECT_EQ(model.params(), params) << c.name;
        for (std::size_t j = 0; j < p; ++j) {
            const double h = c.step * std::fabs(params[j]);
            V moved = params;
            moved[j] += h;
            const V next = wholeModelResiduals(model, moved, pts);
            std::size_t mismatches = 0;
            for (std::size_t i = 0; i < n; ++i)
                mismatches += jacobian[i * p + j] != (next[i] - r[i]) * (1.0 / h) ? 1 : 0;
            EXPECT_EQ(mismatches, 0u) << c.name << ", column " << j;
        }
    }
}

// A diameter that overflows the envelope polynomial makes the model infinite:
// the residuals say so, and so does a Jacobian whose step does it.
TEST(WeightedResiduals, ReportAModelThatIsNotFinite)
{
    FitModel model = modelOf(polyGaussInput());
    const Points pts = points(true);
    V params = model.params();
    WeightedResiduals residuals(model, pts.x, pts.y, pts.weight);
    V r(pts.x.size());
    V jacobian(pts.x.size() * params.size());
    EXPECT_TRUE(residuals.jacobian(params, 1e-8, jacobian, params.size()));
    EXPECT_FALSE(residuals.jacobian(params, 1e300, jacobian, params.size()));
    params[4] = 1e300;  // the shared D/2
    EXPECT_FALSE(residuals.evaluate(params, r));
}
