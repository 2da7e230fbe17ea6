#pragma once
// The arithmetic behind the diagram window's operations: the series that its
// derived windows show (normalised, log10, f(r)/r, smoothed, cross-correlated)
// and the part of a series that an inset shows. The window only moves the
// results into new plots.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plot/graph2d.h"

namespace grainex {

struct SeriesPoints {
    std::vector<double> x;
    std::vector<double> y;
};

// The cross-correlation of a signal s (n values) with a reference r (m
// values): L = n + m − 1 values, out[k − j + m − 1] = Σ r[j]·s[k], so index
// m − 1 is the zero lag. False, out untouched, when L ≤ 0; an empty
// reference gives L zeros.
bool crosscor(std::span<const double> signal, std::span<const double> reference, std::vector<double>& out);

// The correlation series of the "cross correlation" window: the L values of
// crosscor divided by L at the abscissae 0, 1, …, L − 1; empty when L ≤ 0.
SeriesPoints correlationSeries(std::span<const double> signal, std::span<const double> reference);

// The divisor that brings a series to the range ±1: the larger of |ymin| and
// |ymax| (|ymin| when they are equal); 1 instead of 0, so that a series of
// zeros stays as it is.
double normDivisor(std::span<const double> y);
std::vector<double> normed(std::span<const double> y);

// A series' values through a value function (IRNoMod, IRLog of
// diffraction/radiation.h for the log10 operation).
using ValueTransform = double (*)(double);
std::vector<double> transformed(std::span<const double> y, ValueTransform transform);

// f(r)/r: every point keeps its abscissa, its value divided by it (0 where
// x = 0).
std::vector<double> dividedByAbscissa(std::span<const double> x, std::span<const double> y);

// A series smoothed with a symmetric kernel of half-width N (2N + 1
// coefficients): the points (x[i], conv[N + i]) for i = 0 … n − N − 1 of the
// full convolution, so the last N points are dropped and the first N keep the
// zero-padded edge values. stdError = √S / (n − N), S the sum of
// (conv[N + i] − y[i])² over the same points; both in single precision.
struct FilteredSeries {
    SeriesPoints points;
    float stdError = 0;
};
FilteredSeries filteredSeries(std::span<const double> x, std::span<const double> y, std::span<const double> kernel,
                              int halfWidth);

// Why a filter of half-width N cannot run on series of these point counts
// (N < 0, or a series of no more than N points, which would leave nothing);
// nothing when it can.
std::optional<std::string> filterRefusal(int halfWidth, std::span<const std::size_t> pointCounts);

// The points of a series sorted by x that an inset between lo and hi shows:
// from the first point with x ≥ lo, the following points with x < hi.
struct IndexRun {
    std::size_t first = 0;
    std::size_t count = 0;
};
IndexRun insetRun(std::span<const double> x, double lo, double hi);

// Appends a series to the active panel drawn like `like` (style, pen width,
// colour) under the title. The style is set as for a new series, so that a
// comb again reaches down to zero.
void insertSeriesLike(Graph2D& graph, const std::vector<double>& x, const std::vector<double>& y,
                      const TSingleDiagram& like, const std::string& title);

}  // namespace grainex
