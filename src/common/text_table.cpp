#include "common/text_table.h"

#include "common/number_text.h"

namespace grainex {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr int kDigits = 12;

}  // namespace

std::string tableNumber(double value)
{
    return fmtG(value, kDigits);
}

std::string gridText(double start, double stop, double step)
{
    return tableNumber(start) + " " + tableNumber(stop) + " " + tableNumber(step);
}

void writeHeaderLine(std::ostream& out, std::string_view text)
{
    out << "# " << text << kLineEnd;
}

void writeNumberLine(std::ostream& out, std::span<const double> values)
{
    const char* separator = "";
    for (const double value : values) {
        out << separator << tableNumber(value);
        separator = "\t";
    }
    out << kLineEnd;
}

}  // namespace grainex
