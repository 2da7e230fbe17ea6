#pragma once
// The data denoising tool without its window: reading a two-column data file,
// smoothing its second column with a chosen kernel, and writing the smoothed
// curve back as text.
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/smoothing.h"

namespace grainex {

struct XYSeries {
    std::vector<double> x;
    std::vector<double> y;

    std::size_t size() const { return x.size(); }
};

// Reads "x y" lines (LF or CR LF ends) while a line starts with a decimal
// digit; reading stops quietly at the end or at the first line that does not
// (a header, an empty line, a negative number, a leading blank). Fields after
// the second are ignored. False when a line that starts with a digit does not
// hold two numbers; the points of the lines before it are kept.
bool readDenoiseData(std::istream& in, XYSeries& points);

struct SmoothingFilter {
    const char* name;
    SmoothingKernel kernel;
};
// "Moving average", "Savitzky-Golay 23", "Savitzky-Golay 45", in the order
// the tool offers them.
std::span<const SmoothingFilter> smoothingFilters();

// The half-width N as typed into "(Kernel size-1)/2": a whole number from 0
// to kMaxHalfWidth. Otherwise nothing, and the reason in error.
constexpr int kMaxHalfWidth = 1'000'000;
std::optional<int> halfWidthFromText(std::string_view text, std::string& error);

// The smoothed curve: the convolution of y with the kernel of half-width N,
// each smoothed value at the abscissa of its own point, for the points
// N + 1 … n − N − 1. The last N points lack part of their window; so do the
// first N, and the first point whose window is complete is left out as well,
// as the tool has always done. Empty for fewer than 2N + 2 points.
XYSeries denoisedSeries(const XYSeries& data, int halfWidth, SmoothingKernel kernel);

// "denoised data, <filter>, kernel size=<2N + 1>".
std::string denoisedTitle(std::string_view filterName, int halfWidth);

// One "x<TAB>y" line per point, numbers in the %g notation, CR LF ends as
// every text file of the program.
void writeDenoised(std::ostream& out, const XYSeries& series);
// Writes the file whole or leaves it as it was; false with the reason in error.
bool saveDenoised(const std::filesystem::path& path, const XYSeries& series, std::string& error);

}  // namespace grainex
