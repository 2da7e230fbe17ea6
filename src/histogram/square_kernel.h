#pragma once
// The one-bin indices of a row of pairs from single-precision square roots,
// 16 pairs per AVX-512 instruction, settled by the exact squared bin edges.
#include <cstdint>

#include "histogram/bin_edges.h"

namespace grainex {

// Whether this processor has the vector unit the kernel needs.
bool squareKernelAvailable();

// One-bin indices of the distances from (xi, yi, zi) to the n atoms of the
// arrays: the bins of the double-precision rule, edges.binCount() for a
// distance beyond the histogram. Only where squareKernelAvailable().
void oneBinIndicesBySquares(const double* x, const double* y, const double* z, std::uint64_t n, double xi, double yi,
                            double zi, const SquaredBinEdges& edges, std::uint32_t* out);

}  // namespace grainex
