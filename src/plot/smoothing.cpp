#include "plot/smoothing.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

namespace grainex {

namespace {

// Writes c(i) for i = −N … N into kernel[0 … 2N].
template <typename Coefficient> void fillSymmetric(std::span<double> kernel, int halfWidth, Coefficient c)
{
    if (halfWidth < 0)
        return;
    assert(kernel.size() >= 2 * static_cast<std::size_t>(halfWidth) + 1);
    for (int i = -halfWidth; i <= halfWidth; ++i)
        kernel[static_cast<std::size_t>(i + halfWidth)] = c(i);
}

}  // namespace

void movAvg(std::span<double> kernel, int halfWidth)
{
    const double weight = 1.0 / (2.0 * halfWidth + 1.0);
    fillSymmetric(kernel, halfWidth, [weight](int) { return weight; });
}

// Savitzky & Golay, Anal. Chem. 36 (1964) 1627: smoothing weights of the
// quadratic/cubic fit, in closed form for any half-width N:
// c_i = (3(3N² + 3N − 1) − 15 i²) / ((2N − 1)(2N + 1)(2N + 3)).
void p0_23sm(std::span<double> kernel, int halfWidth)
{
    const double n = halfWidth;
    const double constant = 9.0 * n * n + 9.0 * n - 3.0;
    const double norm = (2.0 * n - 1.0) * (2.0 * n + 1.0) * (2.0 * n + 3.0);
    fillSymmetric(kernel, halfWidth, [=](int i) { return (constant - 15.0 * i * i) / norm; });
}

// Savitzky & Golay, Anal. Chem. 36 (1964) 1627: smoothing weights of the
// quartic/quintic fit, in closed form for any half-width N:
// c_i = 15/4 · (15N⁴ + 30N³ − 35N² − 50N + 12 − 35(2N² + 2N − 3) i² + 63 i⁴)
//       / ((2N − 3)(2N − 1)(2N + 1)(2N + 3)(2N + 5)).
// The polynomials in N and i² are formed exactly in 64-bit integers (up to
// half-widths of about 28 000; 32-bit ones overflow past about 100), the
// rest in double precision.
void p0_45sm(std::span<double> kernel, int halfWidth)
{
    const std::int64_t n = halfWidth;
    const std::int64_t constant = 15 * n * n * n * n + 30 * n * n * n - 35 * n * n - 50 * n + 12;
    const std::int64_t quadratic = 2 * n * n + 2 * n - 3;
    const double twoN = 2.0 * halfWidth;
    const double norm = (twoN - 3.0) * (twoN - 1.0) * (twoN + 1.0) * (twoN + 3.0) * (twoN + 5.0);
    fillSymmetric(kernel, halfWidth, [=](int i) {
        const std::int64_t i2 = static_cast<std::int64_t>(i) * i;
        const double i4 = static_cast<double>(i2) * static_cast<double>(i2);
        const double numerator =
            static_cast<double>(constant) - 35.0 * static_cast<double>(quadratic) * static_cast<double>(i2) + 63.0 * i4;
        return 15.0 / 4.0 * numerator / norm;
    });
}

bool filtconv(std::span<const double> y, std::span<const double> kernel, std::vector<double>& out)
{
    if (y.size() + kernel.size() < 1)
        return false;
    out.assign(y.size() + kernel.size() - 1, 0.0);
    for (std::size_t t = 0; t < out.size(); ++t) {
        // The terms with 0 ≤ t − j < n, summed in rising j.
        const std::size_t firstJ = t >= y.size() ? t - y.size() + 1 : 0;
        for (std::size_t j = firstJ; j < kernel.size() && j <= t; ++j)
            out[t] += y[t - j] * kernel[j];
    }
    return true;
}

}  // namespace grainex
