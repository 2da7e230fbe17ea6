#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "plot/smoothing.h"

using namespace grainex;

namespace {

std::vector<double> kernelOf(SmoothingKernel fill, int halfWidth)
{
    std::vector<double> kernel(2 * halfWidth + 1, NAN);
    fill(kernel, halfWidth);
    return kernel;
}

struct PublishedWeights {
    const char* name;
    SmoothingKernel fill;
    int halfWidth;
    std::vector<int> weights;
    int norm;
};

}  // namespace

// Savitzky & Golay, Anal. Chem. 36 (1964) 1627, tables of smoothing weights;
// a quartic through 3 or 5 points and a quadratic through 3 points are fitted
// exactly, so those kernels only keep the centre point.
TEST(SmoothingKernels, MatchPublishedWeights)
{
    const std::vector<PublishedWeights> cases = {
        {"SG23 N=0", p0_23sm, 0, {1}, 1},
        {"SG23 N=1", p0_23sm, 1, {0, 1, 0}, 1},
        {"SG23 N=2", p0_23sm, 2, {-3, 12, 17, 12, -3}, 35},
        {"SG23 N=3", p0_23sm, 3, {-2, 3, 6, 7, 6, 3, -2}, 21},
        {"SG23 N=4", p0_23sm, 4, {-21, 14, 39, 54, 59, 54, 39, 14, -21}, 231},
        {"SG45 N=0", p0_45sm, 0, {1}, 1},
        {"SG45 N=1", p0_45sm, 1, {0, 1, 0}, 1},
        {"SG45 N=2", p0_45sm, 2, {0, 0, 1, 0, 0}, 1},
        {"SG45 N=3", p0_45sm, 3, {5, -30, 75, 131, 75, -30, 5}, 231},
        {"SG45 N=4", p0_45sm, 4, {15, -55, 30, 135, 179, 135, 30, -55, 15}, 429},
        {"average N=0", movAvg, 0, {1}, 1},
        {"average N=4", movAvg, 4, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto kernel = kernelOf(c.fill, c.halfWidth);
        ASSERT_EQ(kernel.size(), c.weights.size());
        for (std::size_t k = 0; k < kernel.size(); ++k)
            EXPECT_NEAR(kernel[k], static_cast<double>(c.weights[k]) / c.norm, 1e-15) << "coefficient " << k;
    }
}

TEST(SmoothingKernels, NegativeHalfWidthWritesNothing)
{
    for (SmoothingKernel fill : {movAvg, p0_23sm, p0_45sm}) {
        std::vector<double> kernel(3, 7.0);
        fill(kernel, -1);
        EXPECT_EQ(kernel, std::vector<double>(3, 7.0));
    }
}

// Wide kernels keep the moments of a least-squares fit: Σ c_i = 1 and
// Σ i^k c_i = 0 for every even k ≤ the fitted degree (odd ones vanish by
// symmetry). Wide half-widths overflow the integer arithmetic of the quartic
// formula when it is done carelessly.
TEST(SmoothingKernels, WideKernelsKeepTheirMoments)
{
    struct Case {
        SmoothingKernel fill;
        int degree;
    };
    for (const Case& c : {Case{movAvg, 1}, Case{p0_23sm, 3}, Case{p0_45sm, 5}}) {
        for (const int halfWidth : {10, 250, 5000}) {
            SCOPED_TRACE("degree " + std::to_string(c.degree) + ", N=" + std::to_string(halfWidth));
            const auto kernel = kernelOf(c.fill, halfWidth);
            for (int power = 0; power <= c.degree; power += 2) {
                double moment = 0.0;
                for (int i = -halfWidth; i <= halfWidth; ++i)
                    moment += std::pow(static_cast<double>(i) / halfWidth, power) * kernel[i + halfWidth];
                EXPECT_NEAR(moment, power == 0 ? 1.0 : 0.0, 1e-10) << "power " << power;
            }
        }
    }
}

// Each kernel leaves the polynomials it fits unchanged: out[t] is the smoothed
// value of point t − N wherever its window lies inside the data.
TEST(SmoothingKernels, PassPolynomialsOfTheirDegreeUnchanged)
{
    struct Case {
        const char* name;
        SmoothingKernel fill;
        std::function<double(double)> poly;
    };
    const std::vector<Case> cases = {
        {"average, constant", movAvg, [](double) { return 2.5; }},
        {"SG23, quadratic", p0_23sm, [](double x) { return 3.0 - 0.4 * x + 0.05 * x * x; }},
        {"SG23, cubic", p0_23sm, [](double x) { return 1.0 + x - 0.02 * x * x * x; }},
        {"SG45, quintic", p0_45sm, [](double x) { return 1.0 + 1e-3 * std::pow(x - 50.0, 4) - 1e-5 * std::pow(x, 5); }},
    };
    const int halfWidth = 4;
    const int n = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> y(n);
        for (int k = 0; k < n; ++k)
            y[k] = c.poly(k);
        std::vector<double> out;
        ASSERT_TRUE(filtconv(y, kernelOf(c.fill, halfWidth), out));
        ASSERT_EQ(out.size(), static_cast<std::size_t>(n + 2 * halfWidth));
        for (int t = 2 * halfWidth; t < n; ++t)
            EXPECT_NEAR(out[t], y[t - halfWidth], 1e-9 * std::max(1.0, std::abs(y[t - halfWidth]))) << "t=" << t;
    }
}

TEST(Filtconv, FullConvolutionWithRunInAndRunOut)
{
    std::vector<double> out(10, 99.0);
    ASSERT_TRUE(filtconv(std::vector<double>{1, 2, 3}, std::vector<double>{1, 10}, out));
    EXPECT_EQ(out, (std::vector<double>{1, 12, 23, 30}));

    // The single coefficient of N = 0 returns the data themselves.
    ASSERT_TRUE(filtconv(std::vector<double>{4, -1, 2}, kernelOf(p0_45sm, 0), out));
    EXPECT_EQ(out, (std::vector<double>{4, -1, 2}));
}

TEST(Filtconv, EmptyInputs)
{
    std::vector<double> out{5.0};
    EXPECT_FALSE(filtconv({}, {}, out));
    EXPECT_EQ(out, std::vector<double>{5.0});

    ASSERT_TRUE(filtconv({}, std::vector<double>{1, 2, 3}, out));
    EXPECT_EQ(out, std::vector<double>(2, 0.0));

    ASSERT_TRUE(filtconv(std::vector<double>{1, 2, 3}, {}, out));
    EXPECT_EQ(out, std::vector<double>(2, 0.0));
}
