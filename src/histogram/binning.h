#pragma once
// Binning of distances on the grid r_k = k·w. One-bin mode puts the whole pair
// on the grid point at or below the distance; two-bin mode shares it linearly
// between the two enclosing grid points, so that reading element k as the count
// at r_k gives an unbiased position.
#include <cstdint>

#include "common/calc_host.h"

namespace grainex {

// The two rules, shared by the binning objects and the parallel pair loops.

// x = distance / w, held below 2^31 so that it converts to a bin index: a
// distance beyond that many bins, an infinite one or one that is not a number
// lands past the end of every histogram instead of converting undefined.
inline double binPosition(double distance, double invWidth)
{
    constexpr double kLimit = 2147483647.0;
    const double x = distance * invWidth;
    return x < kLimit ? x : kLimit;
}

inline std::uint32_t oneBinIndex(double distance, double invWidth)
{
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(binPosition(distance, invWidth)));
}

struct TwoBinShare {
    std::uint32_t k;  // lower grid point; the upper one gets fraction, the lower 1 - fraction
    double fraction;
};
// x − trunc(x) is the fractional part modf gives for 0 ≤ x < 2^31.
inline TwoBinShare twoBinShare(double distance, double invWidth)
{
    const double x = binPosition(distance, invWidth);
    const auto whole = static_cast<std::int32_t>(x);
    return {static_cast<std::uint32_t>(whole), x - static_cast<double>(whole)};
}

constexpr int kWarningToneHz = 200;
constexpr int kWarningToneMs = 200;

class CFillBin {
public:
    CFillBin(double binWidth, double* target, std::uint32_t count, CalcHost* host = nullptr)
        : invWidth(1.0 / binWidth), binCount(count), bins(target), host_(host)
    {
    }
    virtual ~CFillBin() = default;
    // Adds the distance of the pair of nodes i and j.
    virtual void operator()(double distance, std::uint64_t i, std::uint64_t j) = 0;

    double invWidth;
    std::uint32_t binCount;
    double* bins;  // not owned; may be pointed at another array of the same length

protected:
    CalcHost* host_;
};

class CSingleBin : public CFillBin {
public:
    using CFillBin::CFillBin;
    // A distance beyond the array is dropped.
    void operator()(double distance, std::uint64_t, std::uint64_t) override
    {
        const std::uint32_t k = oneBinIndex(distance, invWidth);
        if (k < binCount)
            bins[k] += 1.0;
    }
};

class CDoubleBin : public CFillBin {
public:
    using CFillBin::CFillBin;
    // A distance whose upper grid point lies beyond the array is dropped with
    // a short warning tone.
    void operator()(double distance, std::uint64_t, std::uint64_t) override
    {
        const TwoBinShare share = twoBinShare(distance, invWidth);
        if (static_cast<std::uint64_t>(share.k) + 1 >= binCount) {
            if (host_)
                host_->warningTone(kWarningToneHz, kWarningToneMs);
            return;
        }
        bins[share.k + 1] += share.fraction;
        bins[share.k] += 1.0 - share.fraction;
    }
};

}  // namespace grainex
