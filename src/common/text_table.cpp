#include "common/text_table.h"

#include <iterator>

#include "common/number_text.h"
#include "common/text_lines.h"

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
    writeNumberLine(out, values, kDigits);
}

void writeNumberLine(std::ostream& out, std::span<const double> values, int significant)
{
    const char* separator = "";
    for (const double value : values) {
        out << separator << fmtG(value, significant);
        separator = "\t";
    }
    out << kLineEnd;
}

std::vector<double> TableText::column(std::size_t c) const
{
    std::vector<double> column(rows());
    for (std::size_t row = 0; row < column.size(); ++row)
        column[row] = at(row, c);
    return column;
}

std::optional<std::string> TableText::headerValue(std::string_view key) const
{
    for (const std::string& line : header)
        if (line.starts_with(key) && line.substr(key.size()).starts_with(": "))
            return line.substr(key.size() + 2);
    return std::nullopt;
}

std::optional<double> TableText::headerNumber(std::string_view key, std::string& error) const
{
    const auto text = headerValue(key);
    const auto value = text ? parseNumber(*text) : std::nullopt;
    if (!value)
        error = "no number after '" + std::string(key) + ":' in the header";
    return value;
}

std::optional<bool> TableText::headerFlag(std::string_view key, std::string& error) const
{
    const auto text = headerValue(key);
    if (text == "0" || text == "1")
        return text == "1";
    error = "no 0 or 1 after '" + std::string(key) + ":' in the header";
    return std::nullopt;
}

std::optional<std::array<double, 3>> TableText::headerGrid(std::string_view key, std::string& error) const
{
    const std::string text = headerValue(key).value_or("");
    FieldScanner fields(text);
    std::array<double, 3> grid{};
    for (double& value : grid) {
        const auto number = fields.number();
        if (!number) {
            error = "no start, stop and step after '" + std::string(key) + ":' in the header";
            return std::nullopt;
        }
        value = *number;
    }
    if (!fields.atEnd()) {
        error = "more than start, stop and step after '" + std::string(key) + ":' in the header";
        return std::nullopt;
    }
    return grid;
}

bool TableText::hasTitle(std::string_view title, std::string& error) const
{
    if (!header.empty() && header.front() == title)
        return true;
    error = "the first line is not '# " + std::string(title) + "'";
    return false;
}

namespace {

bool isBlankLine(std::string_view line)
{
    return FieldScanner(line).atEnd();
}

// The numbers of one point; false with the reason when a field is not one or
// the row's length differs from the first row's.
bool readPoint(std::string_view line, TableText& table, std::string& reason)
{
    FieldScanner fields(line);
    std::size_t n = 0;
    while (const auto field = fields.word()) {
        const auto value = parseNumber(*field);
        if (!value) {
            reason = "'" + std::string(*field) + "' is not a number";
            return false;
        }
        table.values.push_back(*value);
        ++n;
    }
    if (table.columns == 0)
        table.columns = n;
    if (n != table.columns) {
        reason = std::to_string(table.columns) + " numbers expected, " + std::to_string(n) + " found";
        return false;
    }
    return true;
}

}  // namespace

bool readTableText(std::istream& in, TableText& table, std::string& error)
{
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        error = "read error";
        return false;
    }
    TableText read;
    TextLines lines(text);
    std::string_view line;
    std::string reason;
    while (reason.empty() && lines.next(line)) {
        if (isBlankLine(line))
            continue;
        if (!line.starts_with('#'))
            readPoint(line, read, reason);
        else if (read.columns == 0)
            read.header.emplace_back(line.substr(line.starts_with("# ") ? 2 : 1));
        else
            reason = "a header line among the points";
    }
    if (!reason.empty()) {
        error = "line " + std::to_string(lines.lineNumber()) + ": " + reason;
        return false;
    }
    if (read.columns == 0) {
        error = "no points";
        return false;
    }
    table = std::move(read);
    return true;
}

}  // namespace grainex
