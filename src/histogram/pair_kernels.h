#pragma once
// The inner passes of the pair loops over one row and one tile of columns:
// first the bin of every distance (vectorised), then the counting. They are
// separate so that the distance pass runs on whole vector registers; the
// counting pass is one read-modify-write of memory per pair.
#include <cstdint>

namespace grainex {

// One-bin indices of the distances from (xi, yi, zi) to n atoms; an index
// beyond the histogram (or of a non-finite distance) becomes binCount, the
// sink slot.
void oneBinIndices(const double* __restrict x, const double* __restrict y, const double* __restrict z, std::uint64_t n,
                   double xi, double yi, double zi, double invWidth, std::uint32_t binCount,
                   std::uint32_t* __restrict out);

// Two-bin shares: lower grid point and the fraction for the upper one. A pair
// whose upper grid point lies beyond the histogram goes to the sink slots
// binCount, binCount + 1.
void twoBinShares(const double* __restrict x, const double* __restrict y, const double* __restrict z, std::uint64_t n,
                  double xi, double yi, double zi, double invWidth, std::uint32_t binCount,
                  std::uint32_t* __restrict out, double* __restrict fraction);

}  // namespace grainex
