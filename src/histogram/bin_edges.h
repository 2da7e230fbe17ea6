#pragma once
// The one-bin index of a pair from its squared distance, without the
// double-precision square root.
//
// The one-bin rule takes k = trunc(sqrt(d²) × (1/w)) in double precision. A
// single-precision square root estimates x = sqrt(d²)/w within a few parts in
// 10⁷; the exact squared bin edges then settle the bin: edge k is the
// smallest double d² whose double square root, times 1/w and truncated, gives
// at least k. Comparing d² with that edge gives the very bin of the double
// rule for every d², including distances on a bin edge or one ulp beside it.
//
// The estimate is taken slightly high, r = sqrt_f(d²) × (1 + 2⁻²²)/w in single
// precision. Its three single-precision roundings (d² to float, the square
// root, the product) and the rounding of the scale stay below 3.5 × 2⁻²⁴
// relative, so r never falls below the double x and exceeds it by less than
// 7.5 × 2⁻²⁴·x < 2⁻²¹·r. Hence trunc(r) is the bin or the next one; and when
// the fraction of r is at least 2⁻²¹·r, it is the bin itself.
#include <cstdint>
#include <optional>
#include <vector>

namespace grainex {

class SquaredBinEdges {
public:
    // The table for a histogram of binCount bins of width 1/invWidth; the bin
    // index binCount stands for every distance beyond it. nullopt where the
    // single-precision estimate is not close enough to be settled by one
    // comparison: beyond 2¹⁹ bins, or a width outside 2⁻⁴⁰ … 2⁴⁰ Å.
    static std::optional<SquaredBinEdges> of(double invWidth, std::uint32_t binCount);

    // The one-bin index of a squared distance, binCount for one beyond the
    // histogram, for an infinite one or one that is not a number.
    std::uint32_t binOfSquare(double d2) const
    {
        const float r = __builtin_sqrtf(static_cast<float>(d2)) * upperScale_;
        const std::uint32_t above = r < static_cast<float>(binCount_) ? static_cast<std::uint32_t>(r) : binCount_;
        return above - (d2 < edges_[above]);
    }

    // r exceeds the double x by less than this share of r: a fraction of r
    // below it may belong to the bin below trunc(r).
    static constexpr float kExcessShare = 0x1p-21f;

    std::uint32_t binCount() const { return binCount_; }
    // (1 + 2⁻²²)/w in single precision: the high estimate r = sqrt_f(d²) × this.
    float upperScale() const { return upperScale_; }
    // edges()[k] for k = 0 … binCount.
    const double* edges() const { return edges_.data(); }

private:
    SquaredBinEdges(double invWidth, std::uint32_t binCount);

    std::uint32_t binCount_;
    float upperScale_;
    std::vector<double> edges_;
};

}  // namespace grainex
