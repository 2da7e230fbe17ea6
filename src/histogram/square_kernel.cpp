#include "histogram/square_kernel.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define GRAINEX_SQUARE_KERNEL 1
#endif

namespace grainex {

#ifdef GRAINEX_SQUARE_KERNEL

namespace {

#define GRAINEX_AVX512 __attribute__((target("avx512f,avx512dq")))

// Pairs per vector, and per chunk whose estimates wait in a buffer.
constexpr std::uint64_t kLanes = 16, kChunk = 512;

struct Row {
    const double *x, *y, *z;
    double xi, yi, zi;

    // The squared distance to atom j, summed as the double-precision rule
    // sums it.
    double square(std::uint64_t j) const
    {
        const double dx = x[j] - xi, dy = y[j] - yi, dz = z[j] - zi;
        return (dx * dx + dy * dy) + dz * dz;
    }
};

GRAINEX_AVX512 inline __m512d squares(const Row& row, std::uint64_t j)
{
    const __m512d dx = _mm512_sub_pd(_mm512_loadu_pd(row.x + j), _mm512_set1_pd(row.xi));
    const __m512d dy = _mm512_sub_pd(_mm512_loadu_pd(row.y + j), _mm512_set1_pd(row.yi));
    const __m512d dz = _mm512_sub_pd(_mm512_loadu_pd(row.z + j), _mm512_set1_pd(row.zi));
    return _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(dx, dx), _mm512_mul_pd(dy, dy)), _mm512_mul_pd(dz, dz));
}

// The bins of the 16 pairs from atom j on from their high estimates; the
// returned mask marks the pairs whose estimate lies too close above a grid
// point to be sure of.
GRAINEX_AVX512 inline __mmask16 estimateBins(const Row& row, std::uint64_t j, const SquaredBinEdges& edges,
                                             std::uint32_t* out)
{
    const __m256 low = _mm512_cvtpd_ps(squares(row, j)), high = _mm512_cvtpd_ps(squares(row, j + 8));
    const __m512 d2 = _mm512_insertf32x8(_mm512_castps256_ps512(low), high, 1);
    const __m512 r = _mm512_mul_ps(_mm512_sqrt_ps(d2), _mm512_set1_ps(edges.upperScale()));
    const __m512i bin = _mm512_min_epu32(_mm512_cvttps_epi32(r), _mm512_set1_epi32(int(edges.binCount())));
    _mm512_storeu_si512(out + j, bin);
    // r − trunc(r) against r × 2⁻²¹; a NaN or an estimate past 2²³ is unsettled too.
    constexpr int kTruncate = _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC;
    const __m512 fraction = _mm512_reduce_ps(r, kTruncate);
    const __m512 excess = _mm512_mul_ps(r, _mm512_set1_ps(SquaredBinEdges::kExcessShare));
    return _mm512_cmp_ps_mask(fraction, excess, _CMP_NGE_UQ);
}

// Counts the pairs of one chunk of at most kChunk atoms. The estimates go to
// the counts first; the few unsettled pairs are then moved to their bin by the
// edges, away from the vector loop, whose branches stay predictable.
GRAINEX_AVX512 void countChunk(const Row row, std::uint64_t n, const SquaredBinEdges& edges, const CountCopies counts)
{
    alignas(64) std::uint32_t bins[kChunk];
    std::uint16_t unsettled[kChunk / kLanes];
    const std::uint64_t vectors = n / kLanes;
    unsigned any = 0;
    for (std::uint64_t v = 0; v < vectors; ++v) {
        unsettled[v] = estimateBins(row, v * kLanes, edges, bins);
        any |= unsettled[v];
    }
    counts.add(bins, vectors * kLanes);
    for (std::uint64_t v = 0; any && v < vectors; ++v) {
        for (unsigned mask = unsettled[v]; mask; mask &= mask - 1) {
            const std::uint64_t j = v * kLanes + unsigned(__builtin_ctz(mask));
            const std::uint32_t bin = edges.binOfSquare(row.square(j));
            --counts.at(j, bins[j]);
            ++counts.at(j, bin);
        }
    }
    for (std::uint64_t j = vectors * kLanes; j < n; ++j)
        ++counts.at(j, edges.binOfSquare(row.square(j)));
}

}  // namespace

bool squareKernelAvailable()
{
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
    return available;
}

void countOneBinsBySquares(const double* x, const double* y, const double* z, std::uint64_t n, double xi, double yi,
                           double zi, const SquaredBinEdges& edges, const CountCopies& counts)
{
    for (std::uint64_t c0 = 0; c0 < n; c0 += kChunk) {
        const Row row{x + c0, y + c0, z + c0, xi, yi, zi};
        countChunk(row, n - c0 < kChunk ? n - c0 : kChunk, edges, counts);
    }
}

#else

bool squareKernelAvailable()
{
    return false;
}

void countOneBinsBySquares(const double*, const double*, const double*, std::uint64_t, double, double, double,
                           const SquaredBinEdges&, const CountCopies&)
{
}

#endif

}  // namespace grainex
