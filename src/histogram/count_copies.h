#pragma once
// One-bin counts of a row of pairs kept in four interleaved copies: pair j
// adds to copy j mod 4. Neighbouring atoms often fall into the same bin; with
// a single copy each increment would wait, through memory, for the one before
// it. The owner sums the copies.
#include <cstddef>
#include <cstdint>

namespace grainex {

struct CountCopies {
    static constexpr std::uint64_t kCopies = 4;

    std::uint32_t* base;  // copy c starts at base + c × stride
    std::size_t stride;

    std::uint32_t& at(std::uint64_t j, std::uint32_t bin) const { return base[(j % kCopies) * stride + bin]; }

    // Counts pair j in bins[j] for j = 0 … n − 1.
    void add(const std::uint32_t* bins, std::uint64_t n) const
    {
        std::uint32_t *c0 = base, *c1 = base + stride, *c2 = c1 + stride, *c3 = c2 + stride;
        std::uint64_t j = 0;
        for (; j + kCopies <= n; j += kCopies) {
            ++c0[bins[j]];
            ++c1[bins[j + 1]];
            ++c2[bins[j + 2]];
            ++c3[bins[j + 3]];
        }
        for (; j < n; ++j)
            ++at(j, bins[j]);
    }
};

}  // namespace grainex
