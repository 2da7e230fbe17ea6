#pragma once
// One-bin slots of a row of pairs in single precision, 16 pairs per AVX-512
// instruction, each the very slot the double-precision rule gives.
//
// The double rule (binning.h) takes k = trunc(X), X = fl(fl(√D²)·W), D² the
// double sum (dx² + dy²) + dz² of the double coordinate differences and
// W = 1/w in double. The estimate repeats it on single-precision copies of the
// coordinates: δx = fl(fl(x_j) − fl(x_i)) (and δy, δz),
// s = fl(δz² + fl(δy² + fl(δx²))) (two fused multiply-adds),
// e = fl(fl(√s)·fl(W)), and keeps trunc(e) unless e lies within a bound B of
// an integer; those few pairs are binned again by the double rule.
//
// The bound. u = 2⁻²⁴ and v = 2⁻⁵³ are the unit roundoffs of single and double
// precision: a correctly rounded operation gives (a ∘ b)(1 + ε), |ε| ≤ u,
// while its result is normal, and is off by at most 2⁻¹⁵⁰ when it is
// subnormal (a subtraction is then exact). p_i, p_j are the double positions,
// d = |p_j − p_i|, T = d·W exactly, ρ_i = |p_i|.
//  1. Rounding the coordinates moves p_i by at most u·ρ_i + 2⁻¹⁴⁹ and p_j by
//     u·ρ_j + 2⁻¹⁴⁹; with ρ_j ≤ ρ_i + d the difference moves by at most
//     u(2ρ_i + d) + 2⁻¹⁴⁷.
//  2. The subtractions add at most u times that difference: the computed
//     vector δ, and so its length L = |δ|, is within
//     u(2 + u)·d + (1 + u)(2u·ρ_i + 2⁻¹⁴⁷) of p_j − p_i and of d.
//  3. Each square is rounded at most three times: s = L²(1 + θ),
//     |θ| ≤ 3u/(1 − 3u), up to 2⁻¹⁴⁸ lost to underflow; √s lies within
//     1.5u(1 + 5u)·L + 2⁻⁷⁴ of L.
//  4. The square root, the rounding of W and the product add three factors
//     (1 + ε): e = W·(L(1 + π) ± 2⁻⁷³·⁹), |π| ≤ 4.6u. With 2. and 3.,
//     |e − T| ≤ 6.7u·T + W·(2u·ρ_i(1 + 6u) + 2⁻⁷²).
//  5. The double rule takes the same steps on the exact coordinates with v for
//     u: |X − T| ≤ 5v·T + W·2⁻⁵³⁶.
//  6. From 4., T ≤ (e + W·(2u·ρ_i(1 + 6u) + 2⁻⁷²))(1 + 7u), and
//     |e − X| ≤ B = 7u·e + W·(2u·ρ_i + 2⁻⁷⁰)(1 + 2⁻²⁰).
// The kernel computes B' = fl(7.5u·e + A_i) with A_i ≥ W·(2u·ρ̂_i + 2⁻⁷⁰)(1 + 2⁻¹⁹)
// rounded up to single precision, ρ̂_i the double norm of p_i: B' ≥ B. With
// f = e − trunc(e) (exact) and min(f, fl(1 − f)) > B', X lies in
// (e − B, e + B) ⊂ (trunc(e), trunc(e) + 1), so trunc(X) = trunc(e). An
// estimate of 2²³ or more has f = 0; an overflow gives an infinite or NaN e
// or B', and the comparison fails: all of them take the double rule.
#include <cstdint>
#include <optional>

#include "histogram/pair_loops.h"

namespace grainex {

class OneBinEstimate {
public:
    // The estimate for a histogram of binCount bins of width 1/invWidth on
    // coords; nullopt where the processor lacks AVX-512, where coords were
    // taken without single-precision copies, or for a width outside
    // 2⁻⁴⁰ … 2⁴⁰ Å, which the bound does not cover.
    static std::optional<OneBinEstimate> of(const PairCoordinates& coords, double invWidth, std::uint32_t binCount);

    // out[j] for j < n: the one-bin slot of the pair of atom i with atom c0 + j,
    // binCount for a distance beyond the histogram, infinite or not a number.
    void slots(std::uint64_t i, std::uint64_t c0, std::uint64_t n, std::uint32_t* out) const;

private:
    OneBinEstimate(const PairCoordinates& coords, double invWidth, std::uint32_t binCount)
        : coords_(&coords), invWidth_(invWidth), binCount_(binCount)
    {
    }

    const PairCoordinates* coords_;
    double invWidth_;
    std::uint32_t binCount_;
};

}  // namespace grainex
