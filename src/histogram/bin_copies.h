#pragma once
// A lane's histogram kept in interleaved copies: pair j of a row adds to copy
// j mod copies. Neighbouring atoms often fall into the same bin; with a single
// copy each addition would wait, through memory, for the one before it. The
// owner sums the copies in a fixed order.
#include <cstddef>
#include <cstdint>

namespace grainex {

inline constexpr std::size_t kMaxBinCopies = 4;

// The copies of a histogram of that many slots of that many bytes: 4, 2 or 1,
// as many as stay together within 64 KB, about the first-level cache.
inline std::size_t binCopiesFor(std::size_t slots, std::size_t bytesPerSlot)
{
    constexpr std::size_t kCachedBytes = std::size_t(64) << 10;
    std::size_t copies = kMaxBinCopies;
    while (copies > 1 && copies * slots * bytesPerSlot > kCachedBytes)
        copies /= 2;
    return copies;
}

// Calls addPair(copy, j) for the pairs j = 0 … n − 1 of a row, copy being
// the histogram pair j adds to; copy c (of 1, 2 or 4) starts at base + c × stride.
template <typename T, typename AddPair>
inline void addInCopies(T* base, std::size_t copies, std::size_t stride, std::uint64_t n, AddPair addPair)
{
    T* copy[kMaxBinCopies];
    for (std::size_t c = 0; c < kMaxBinCopies; ++c)
        copy[c] = base + c % copies * stride;
    std::uint64_t j = 0;
    for (; j + kMaxBinCopies <= n; j += kMaxBinCopies) {
        addPair(copy[0], j);
        addPair(copy[1], j + 1);
        addPair(copy[2], j + 2);
        addPair(copy[3], j + 3);
    }
    for (; j < n; ++j)
        addPair(copy[j % kMaxBinCopies], j);
}

}  // namespace grainex
