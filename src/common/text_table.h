#pragma once
// The text tables of the result files: "#" header lines with the run parameters
// and the column names, then one line per point of tab-separated numbers with
// 12 significant digits. Lines end with CR LF like every text file of the
// program.
#include <array>
#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace grainex {

// A number as the tables write it.
std::string tableNumber(double value);

// "start stop step" of a grid.
std::string gridText(double start, double stop, double step);

// "# text".
void writeHeaderLine(std::ostream& out, std::string_view text);

// The values of one point, tab-separated.
void writeNumberLine(std::ostream& out, std::span<const double> values);
// The same with that many significant digits (%g).
void writeNumberLine(std::ostream& out, std::span<const double> values, int significant);

// A table as read back: its header lines without the leading "# ", then its
// points, row after row, every row as long as the first.
struct TableText {
    std::vector<std::string> header;
    std::size_t columns = 0;
    std::vector<double> values;

    std::size_t rows() const { return columns == 0 ? 0 : values.size() / columns; }
    double at(std::size_t row, std::size_t column) const { return values[row * columns + column]; }
    std::vector<double> column(std::size_t c) const;
    // The text after "key: " of the first header line that starts so.
    std::optional<std::string> headerValue(std::string_view key) const;
    // That text as a finite number; nothing, with the reason in error, when
    // the line is missing or holds no number.
    std::optional<double> headerNumber(std::string_view key, std::string& error) const;
    // "0" or "1".
    std::optional<bool> headerFlag(std::string_view key, std::string& error) const;
    // "start stop step", as gridText writes them.
    std::optional<std::array<double, 3>> headerGrid(std::string_view key, std::string& error) const;
    // False, with the reason in error, unless the first header line is the title.
    bool hasTitle(std::string_view title, std::string& error) const;
};

// Header lines first, then at least one point; blank lines are skipped. A
// header line among the points, a field that is not a finite number or a row
// of another length is refused: false, with the line and the reason in error.
bool readTableText(std::istream& in, TableText& table, std::string& error);

}  // namespace grainex
