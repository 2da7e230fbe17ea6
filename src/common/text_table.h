#pragma once
// The text tables of the result files: "#" header lines with the run parameters
// and the column names, then one line per point of tab-separated numbers with
// 12 significant digits. Lines end with CR LF like every text file of the
// program.
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace grainex {

// A number as the tables write it.
std::string tableNumber(double value);

// "start stop step" of a grid.
std::string gridText(double start, double stop, double step);

// "# text".
void writeHeaderLine(std::ostream& out, std::string_view text);

// The values of one point, tab-separated.
void writeNumberLine(std::ostream& out, std::span<const double> values);

}  // namespace grainex
