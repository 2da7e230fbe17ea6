#pragma once
// sin(x) for x ≥ 0 from a table over one period, the Debye sum's way of
// avoiding a sin() call per bin and angle. Step δ = (2π/λ)·w·sin(Δθ): the
// argument changes by at most about δ from one bin or angle to the next.
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "common/calc_host.h"
#include "common/calc_run.h"

namespace grainex {

class SineTable {
public:
    // M + 1 entries with M = ceil(2π/δ); a double so that a tiny δ does not wrap.
    static double entries(double delta) { return std::ceil(kTwoPi / delta) + 1; }

    // Fills table[k] = sin(k·δ), the argument accumulated by repeated addition
    // of δ; the sines are taken on all cores and STOP is polled throughout.
    LoopEnd fill(double delta, CalcHost& host);

    double operator()(double x) const
    {
        double whole = 0;
        const auto k = static_cast<std::size_t>(std::modf(x / kTwoPi, &whole) * scale_);
        // A product can round up to M + 1.
        return table_[k < table_.size() ? k : table_.size() - 1];
    }

private:
    static constexpr double kTwoPi = 2 * std::numbers::pi;
    std::vector<double> table_;
    double scale_ = 0;
};

}  // namespace grainex
