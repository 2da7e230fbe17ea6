#include "model/oscillation_file.h"

#include <optional>

#include "common/number_text.h"
#include "common/output_file.h"
#include "common/text_lines.h"

namespace grainex {
namespace {

std::optional<OscRow> rowOf(std::string_view line)
{
    FieldScanner fields(line);
    std::string cells[6];
    for (std::string& cell : cells) {
        const auto word = fields.word();
        if (!word)
            return std::nullopt;
        cell = *word;
    }
    if (!fields.atEnd())
        return std::nullopt;
    OscRow row{cells[0], cells[1], cells[2], cells[3], cells[4], cells[5]};
    if (!parseNumber(row.amp) || !parseNumber(row.xMin) || !parseNumber(row.xMax) || !parseInteger(row.steps) ||
        !parseNumber(row.phase))
        return std::nullopt;
    return row;
}

}  // namespace

void writeOscText(std::ostream& out, const OscTable& table)
{
    out << "size: " << table.size() << "\r\n";
    for (std::size_t k = 0; k < table.size(); ++k) {
        const OscRow& row = table[k];
        out << k + 1 << '\t' << row.amp << '\t' << row.xMin << '\t' << row.xMax << '\t' << row.steps << '\t'
            << row.phase << "\r\n";
    }
}

bool saveOscFile(const std::filesystem::path& name, const OscTable& table, CalcHost& host)
{
    OutputFile file;
    std::string error;
    bool written = file.open(name, error);
    if (written) {
        writeOscText(file.stream(), table);
        written = file.commit(error);
    }
    if (!written)
        host.msgDlgErr("ERROR. Couldn't open file for writing");
    return written;
}

bool readOscText(std::string_view text, OscTable& table, std::size_t& badRow)
{
    TextLines lines(withoutByteOrderMark(text));
    std::string_view line;
    badRow = 0;
    if (!lines.next(line))
        return false;
    FieldScanner size(line);
    const bool tagged = size.word().has_value();
    const auto count = size.integer();
    if (!tagged || !count || *count < 1 || !size.atEnd())
        return false;
    OscTable rows;
    for (long long k = 1; k <= *count; ++k) {
        const auto row = lines.next(line) ? rowOf(line) : std::nullopt;
        if (!row) {
            badRow = static_cast<std::size_t>(k);
            return false;
        }
        rows.push_back(*row);
    }
    table = std::move(rows);
    return true;
}

bool loadOscFile(const std::filesystem::path& name, OscTable& table, CalcHost& host)
{
    std::string text, error;
    if (!readWholeFile(name, text, error)) {
        host.msgDlgErr("ERROR. Couldn't open file for reading");
        host.log(name.string() + ": " + error);
        return false;
    }
    std::size_t badRow = 0;
    if (!readOscText(text, table, badRow)) {
        host.msgDlgErr("ERROR. Wrong format detected, row: " + std::to_string(badRow));
        return false;
    }
    return true;
}

}  // namespace grainex
