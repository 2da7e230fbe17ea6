#include "histogram/one_bin_estimate.h"

#include <cmath>

#include "histogram/binning.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define GRAINEX_SINGLE_KERNEL 1
#define GRAINEX_AVX512 __attribute__((target("avx512f")))
#endif

namespace grainex {
namespace {

constexpr double kMinInvWidth = 0x1p-40, kMaxInvWidth = 0x1p40;

#ifdef GRAINEX_SINGLE_KERNEL

constexpr std::uint64_t kLanes = 16;

// 7.5u: the share of e in the bound, with room for the rounding of B'.
constexpr float kRelativeBound = 7.5f * 0x1p-24f;

// A_i, the part of the bound of row i that does not grow with e: at least
// W·(2u·ρ̂_i + 2⁻⁷⁰)(1 + 2⁻¹⁹) in single precision, raised by 2⁻²³ so that
// rounding to the nearest float, a normal one for W ≥ 2⁻⁴⁰, cannot take it
// below; infinite or NaN for a position that is.
float rowBound(double x, double y, double z, double invWidth)
{
    const double norm = std::sqrt(calcRadius2(x, y, z));
    return static_cast<float>(invWidth * (0x1p-23 * norm + 0x1p-70) * (1 + 0x1p-19) * (1 + 0x1p-23));
}

// A row in single precision: the columns' copies from c0 on, atom i, the
// scale and the bound.
struct SingleRow {
    const float *x, *y, *z;
    __m512 xi, yi, zi;
    __m512 scale, rowBound;
    __m512i binCount;
};

// The same row in double precision.
struct DoubleRow {
    const double *x, *y, *z;
    __m512d xi, yi, zi;
    __m512d invWidth, limit;
    __m256i binCount;
};

// Loads the 16 floats from p, or the lanes of them and zeros.
template <bool kAllLanes> GRAINEX_AVX512 inline __m512 loadLanes(const float* p, __mmask16 lanes)
{
    return kAllLanes ? _mm512_loadu_ps(p) : _mm512_maskz_loadu_ps(lanes, p);
}

// Stores the slots trunc(e) of the lanes of the 16 pairs from column j on and
// returns the lanes whose estimate lies too close to an integer to be sure of.
template <bool kAllLanes>
GRAINEX_AVX512 inline unsigned estimateSlots(const SingleRow& row, std::uint64_t j, __mmask16 lanes, std::uint32_t* out)
{
    const __m512 dx = _mm512_sub_ps(loadLanes<kAllLanes>(row.x + j, lanes), row.xi);
    const __m512 dy = _mm512_sub_ps(loadLanes<kAllLanes>(row.y + j, lanes), row.yi);
    const __m512 dz = _mm512_sub_ps(loadLanes<kAllLanes>(row.z + j, lanes), row.zi);
    const __m512 s = _mm512_fmadd_ps(dz, dz, _mm512_fmadd_ps(dy, dy, _mm512_mul_ps(dx, dx)));
    const __m512 e = _mm512_mul_ps(_mm512_sqrt_ps(s), row.scale);
    const __m512 fraction = _mm512_sub_ps(e, _mm512_roundscale_ps(e, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC));
    const __m512 room = _mm512_min_ps(fraction, _mm512_sub_ps(_mm512_set1_ps(1.0f), fraction));
    const __m512 bound = _mm512_fmadd_ps(_mm512_set1_ps(kRelativeBound), e, row.rowBound);
    const __mmask16 sure = _mm512_cmp_ps_mask(room, bound, _CMP_GT_OQ);
    // An estimate past 2³² or NaN converts to 2³² − 1 and goes to the sink.
    const __m512i k = _mm512_min_epu32(_mm512_cvttps_epu32(e), row.binCount);
    if (kAllLanes)
        _mm512_storeu_si512(out + j, k);
    else
        _mm512_mask_storeu_epi32(out + j, lanes, k);
    return _mm512_kandn(sure, lanes);
}

// The double rule for 8 pairs from column j on, as oneBinSlot takes it.
GRAINEX_AVX512 inline __m256i exactSlots(const DoubleRow& row, std::uint64_t j)
{
    const __m512d dx = _mm512_sub_pd(_mm512_loadu_pd(row.x + j), row.xi);
    const __m512d dy = _mm512_sub_pd(_mm512_loadu_pd(row.y + j), row.yi);
    const __m512d dz = _mm512_sub_pd(_mm512_loadu_pd(row.z + j), row.zi);
    const __m512d d2 =
        _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(dx, dx), _mm512_mul_pd(dy, dy)), _mm512_mul_pd(dz, dz));
    // min(x, limit) is the limit for x = NaN, as binPosition has it.
    const __m512d x = _mm512_min_pd(_mm512_mul_pd(_mm512_sqrt_pd(d2), row.invWidth), row.limit);
    return _mm256_min_epu32(_mm512_cvttpd_epi32(x), row.binCount);
}

GRAINEX_AVX512 void estimateRow(const PairCoordinates& c, std::uint64_t i, std::uint64_t c0, std::uint64_t n,
                                double invWidth, std::uint32_t binCount, std::uint32_t* out)
{
    const SingleRow row{c.xs.data() + c0,
                        c.ys.data() + c0,
                        c.zs.data() + c0,
                        _mm512_set1_ps(c.xs[i]),
                        _mm512_set1_ps(c.ys[i]),
                        _mm512_set1_ps(c.zs[i]),
                        _mm512_set1_ps(static_cast<float>(invWidth)),
                        _mm512_set1_ps(rowBound(c.x[i], c.y[i], c.z[i], invWidth)),
                        _mm512_set1_epi32(static_cast<int>(binCount))};
    const DoubleRow exact{c.x.data() + c0,
                          c.y.data() + c0,
                          c.z.data() + c0,
                          _mm512_set1_pd(c.x[i]),
                          _mm512_set1_pd(c.y[i]),
                          _mm512_set1_pd(c.z[i]),
                          _mm512_set1_pd(invWidth),
                          _mm512_set1_pd(kBinPositionLimit),
                          _mm256_set1_epi32(static_cast<int>(binCount))};
    std::uint64_t j = 0;
    for (; j + kLanes <= n; j += kLanes) {
        const unsigned unsure = estimateSlots<true>(row, j, 0xFFFF, out);
        if (unsure) {
            const __m512i slots =
                _mm512_inserti64x4(_mm512_castsi256_si512(exactSlots(exact, j)), exactSlots(exact, j + 8), 1);
            _mm512_mask_storeu_epi32(out + j, __mmask16(unsure), slots);
        }
    }
    if (j < n) {
        const double *x = c.x.data() + c0, *y = c.y.data() + c0, *z = c.z.data() + c0;
        for (unsigned unsure = estimateSlots<false>(row, j, __mmask16((1u << (n - j)) - 1), out); unsure;
             unsure &= unsure - 1) {
            const std::uint64_t m = j + unsigned(__builtin_ctz(unsure));
            out[m] = oneBinSlot(x[m] - c.x[i], y[m] - c.y[i], z[m] - c.z[i], invWidth, binCount);
        }
    }
}

bool kernelAvailable()
{
    static const bool available = __builtin_cpu_supports("avx512f");
    return available;
}

#else

bool kernelAvailable()
{
    return false;
}

void estimateRow(const PairCoordinates&, std::uint64_t, std::uint64_t, std::uint64_t, double, std::uint32_t,
                 std::uint32_t*)
{
}

#endif

}  // namespace

std::optional<OneBinEstimate> OneBinEstimate::of(const PairCoordinates& coords, double invWidth, std::uint32_t binCount)
{
    if (!kernelAvailable() || coords.xs.size() != coords.size() ||
        !(invWidth >= kMinInvWidth && invWidth <= kMaxInvWidth))
        return std::nullopt;
    return OneBinEstimate(coords, invWidth, binCount);
}

void OneBinEstimate::slots(std::uint64_t i, std::uint64_t c0, std::uint64_t n, std::uint32_t* out) const
{
    estimateRow(*coords_, i, c0, n, invWidth_, binCount_, out);
}

}  // namespace grainex
