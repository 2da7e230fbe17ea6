#pragma once
// The one-bin counts of a row of pairs from single-precision square roots,
// 16 pairs per AVX-512 instruction, settled by the exact squared bin edges.
#include <cstdint>

#include "histogram/bin_edges.h"
#include "histogram/count_copies.h"

namespace grainex {

// Whether this processor has the vector unit the kernel needs.
bool squareKernelAvailable();

// Counts each distance from (xi, yi, zi) to the n atoms of the arrays in its
// bin by the double-precision rule; bin binCount takes the distances beyond
// the histogram. Only where squareKernelAvailable().
void countOneBinsBySquares(const double* x, const double* y, const double* z, std::uint64_t n, double xi, double yi,
                           double zi, const SquaredBinEdges& edges, const CountCopies& counts);

}  // namespace grainex
