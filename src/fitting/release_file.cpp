/*
 * Writes the rows of the release grid as tab-separated text and reads them back, checked against a
 * peak table. The reader goes from top to bottom: the header gives the number of rows, then each
 * line is split into cells and its peak number, values and on/off marks are tested. Rows are
 * collected apart and handed over only when the whole text has passed, and the grid is loaded only
 * after that, so a refused file changes neither.
 */
#include "fitting/release_file.h"

#include <optional>

#include "common/number_text.h"
#include "common/output_file.h"
#include "common/text_lines.h"

namespace grainex {
namespace {

constexpr const char* kLineEnd = "\r\n";

std::string_view withoutBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Without a further tab, substr takes what is left, so even an empty line gives one cell. The
// cells are views into the line and live no longer than its text.
std::vector<std::string_view> tabCells(std::string_view line)
{
    std::vector<std::string_view> cells;
    for (std::size_t start = 0;;) {
        const auto tab = line.find('\t', start);
        cells.push_back(withoutBlanks(line.substr(start, tab - start)));
        if (tab == std::string_view::npos)
            return cells;
        start = tab + 1;
    }
}

// One reader serves one read, as lines_ is not set back. The table is held by reference and must
// outlive the reader.
class ReleaseFileReader {
public:
    ReleaseFileReader(std::string_view text, const PeakTable& table) : lines_(withoutByteOrderMark(text)), table_(table)
    {
    }

    bool read(std::vector<ReleaseRow>& rows)
    {
        long long rowCount = 0;
        if (!header(rowCount))
            return false;
        std::vector<ReleaseRow> read;
        // The count includes the header row, hence the start at 1: a sizeRC of 4 rows reads three
        // peaks.
        for (long long k = 1; k < rowCount; ++k) {
            std::string_view line;
            if (!lines_.next(line))
                return fail("the file ends after " + std::to_string(k - 1) + " of the " + std::to_string(rowCount - 1) +
                            " rows that sizeRC gives");
            ReleaseRow row;
            // The first row may name any peak of the table; each later one must be the previous
            // peak plus one, so 3 followed by 5 is refused.
            if (!gridRow(line, read.empty() ? std::nullopt : std::optional(read.back().peak + 1), row))
                return false;
            read.push_back(std::move(row));
        }
        for (std::string_view line; lines_.next(line);)
            if (!withoutBlanks(line).empty())
                return fail("more rows than the " + std::to_string(rowCount - 1) + " that sizeRC gives");
        rows = std::move(read);
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool fail(std::string reason)
    {
        const std::size_t line = lines_.lineNumber();
        error_ = line == 0 ? std::move(reason) : "line " + std::to_string(line) + ": " + std::move(reason);
        return false;
    }

    // "ver: 0", "sizeRC: rows<TAB>10", the empty line and the header row.
    bool header(long long& rowCount)
    {
        std::string_view line;
        if (!lines_.next(line))
            return fail("empty file, not a release window file");
        FieldScanner version(line);
        // A missing number compares unequal to 0 as well, so this one test refuses both an absent
        // and a different version.
        if (version.word() != "ver:" || version.integer() != 0 || !version.atEnd())
            return fail("not a release window file of version 0: \"ver: 0\" expected");
        if (!lines_.next(line))
            return fail("the file ends before \"sizeRC: rows<TAB>cols\"");
        FieldScanner size(line);
        const bool tagged = size.word() == "sizeRC:";
        // Each call consumes a field, so both numbers are read in file order before anything is
        // tested.
        const auto rows = size.integer();
        const auto cols = size.integer();
        if (!tagged || !rows || !cols || !size.atEnd())
            return fail("\"sizeRC: rows<TAB>cols\" expected");
        if (*cols != static_cast<long long>(kReleaseColumns)) {
            // Set directly instead of through fail: openReleaseFile recognizes this refusal by
            // comparing the text, and a line number in front would break the comparison.
            error_ = kInvalidNumberOfCols;
            return false;
        }
        if (*rows < 2)
            return fail("sizeRC gives " + std::to_string(*rows) + " rows: the header row and at least one peak needed");
        if (!lines_.next(line) || !withoutBlanks(line).empty())
            return fail("an empty line expected after sizeRC");
        if (!lines_.next(line))
            return fail("the file ends before the header row");
        rowCount = *rows;
        return true;
    }

    bool gridRow(std::string_view line, std::optional<std::size_t> expectedPeak, ReleaseRow& row)
    {
        const auto cells = tabCells(line);
        if (cells.size() != kReleaseColumns)
            return fail(std::to_string(cells.size()) + " cells, not " + std::to_string(kReleaseColumns));
        const auto peak = parseInteger(cells[0]);
        // The sign is tested before the cast to unsigned below, which would turn -1 into a huge
        // number and report it as past the last peak.
        if (!peak || *peak < 0)
            return fail("'" + std::string(cells[0]) + "' is no peak number");
        if (static_cast<unsigned long long>(*peak) >= table_.r.size())
            return fail("peak " + std::to_string(*peak) + " is past the last peak of the table (" +
                        std::to_string(table_.r.size()) + " peaks)");
        row.peak = static_cast<std::size_t>(*peak);
        if (expectedPeak && row.peak != *expectedPeak)
            return fail("peak " + std::to_string(row.peak) + " does not follow peak " +
                        std::to_string(*expectedPeak - 1));
        // Cell 0 is the peak, then come three cells per flag: flag 0 takes cells 1 to 3, flag 1
        // cells 4 to 6. The size test above keeps these indices in range.
        for (std::size_t f = 0; f < kReleaseFlags; ++f)
            if (!releaseCell(cells[1 + 3 * f], cells[2 + 3 * f], cells[3 + 3 * f], row.cells[f]))
                return false;
        return true;
    }

    // The start value is required, while the fitted one may be empty. Both are only tested as
    // numbers and kept as text, so their digits survive loading and saving.
    bool releaseCell(std::string_view start, std::string_view fitted, std::string_view onOff, ReleaseCell& cell)
    {
        if (!parseNumber(start))
            return fail(conversionError(start));
        if (!fitted.empty() && !parseNumber(fitted))
            return fail(conversionError(fitted));
        if (onOff != "0" && onOff != "1")
            return fail("'" + std::string(onOff) + "' is no on/off cell: \"1\" or \"0\" expected");
        cell = {std::string(start), std::string(fitted), onOff == "1"};
        return true;
    }

    TextLines lines_;
    const PeakTable& table_;
    std::string error_;
};

}  // namespace

void writeReleaseFile(std::ostream& out, const std::vector<ReleaseRow>& rows)
{
    // The header row is counted in sizeRC, hence the + 1, and the doubled line end makes the empty
    // line that the reader insists on.
    out << "ver: 0" << kLineEnd << "sizeRC: " << rows.size() + 1 << '\t' << kReleaseColumns << kLineEnd << kLineEnd;
    for (std::size_t c = 0; c < kReleaseColumns; ++c)
        out << (c ? "\t" : "") << kReleaseColumnTitles[c];
    out << kLineEnd;
    for (const ReleaseRow& row : rows) {
        out << row.peak;
        for (const ReleaseCell& cell : row.cells)
            out << '\t' << cell.start << '\t' << cell.fitted << '\t' << (cell.released ? '1' : '0');
        out << kLineEnd;
    }
}

bool saveReleaseFile(const std::filesystem::path& path, const std::vector<ReleaseRow>& rows, std::string& error)
{
    // The reader demands at least one peak, so an empty grid is turned away before the file is
    // opened.
    if (rows.empty()) {
        error = "ERROR: the grid has no rows to save";
        return false;
    }
    OutputFile file;
    std::string reason;
    // The comma expression runs only after a successful open: it writes the rows first and then
    // yields whether the commit failed.
    if (!file.open(path, reason) || (writeReleaseFile(file.stream(), rows), !file.commit(reason))) {
        error = "Couldn't open file: " + path.string() + " for writing.\n" + reason;
        return false;
    }
    return true;
}

bool readReleaseFile(std::string_view text, const PeakTable& table, std::vector<ReleaseRow>& rows, std::string& error)
{
    ReleaseFileReader reader(text, table);
    if (reader.read(rows))
        return true;
    error = reader.error();
    return false;
}

bool openReleaseFile(const std::filesystem::path& path, const PeakTable& table, ReleaseGrid& grid, std::string& error)
{
    std::string text;
    std::string reason;
    if (!readWholeFile(path, text, reason)) {
        error = "Couldn't open file: " + path.string() + " for reading.\n" + reason;
        return false;
    }
    std::vector<ReleaseRow> rows;
    if (!readReleaseFile(text, table, rows, reason)) {
        // The column message is passed on as it is; other reasons get the file's path in front.
        error =
            reason == kInvalidNumberOfCols ? reason : "Error in release window file " + path.string() + ", " + reason;
        return false;
    }
    grid.load(std::move(rows));
    return true;
}

}  // namespace grainex
