/*
 * Writes the list in its two text formats and reads them back. Each reader works through the text
 * line by line and builds a separate FitListState, which replaces the caller's list only after the
 * last line has been accepted, so a refusal at any point changes nothing. Refusals travel up as
 * false with a reason that usually names the line. The save and load functions add the file access
 * around the text functions and turn the outcome into a ListFileResult.
 */
#include "fitting/region_list_files.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "common/number_text.h"
#include "common/output_file.h"
#include "common/text_lines.h"

namespace grainex {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr std::string_view kSizeTag = "size:";

// Stores the reason and returns false, so that a reader can refuse with a single return statement.
bool failed(std::string& reason, std::string text)
{
    reason = std::move(text);
    return false;
}

std::string lineLabel(std::size_t number)
{
    return "line " + std::to_string(number) + ": ";
}

// The finiteness test looks at the narrowed value: 1e39 is finite as a double but infinite as a
// float, and is refused like a missing number.
std::optional<float> singleValue(std::optional<double> value)
{
    if (!value || !std::isfinite(static_cast<float>(*value)))
        return std::nullopt;
    return static_cast<float>(*value);
}

// The carriage return counts as a blank, so one left at the end of a line does not become part of
// the last cell.
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool blank(std::string_view line)
{
    return trimmed(line).empty();
}

// The cells of a tab-separated line, blanks around each removed; nothing
// unless there are exactly kListColumns.
std::optional<ListRowCells> splitCells(std::string_view line)
{
    ListRowCells cells;
    std::size_t column = 0;
    while (true) {
        const auto tab = line.find('\t');
        // All cells are filled and yet another one begins: the line is too long. The test must
        // stand before the write below, which would otherwise go past the end of the array.
        if (column == kListColumns)
            return std::nullopt;
        // Without a further tab, tab is npos and substr takes the rest of the line. Two tabs in a
        // row give an empty cell, which is how empty results are stored.
        cells[column++] = std::string(trimmed(line.substr(0, tab)));
        if (tab == std::string_view::npos)
            break;
        line.remove_prefix(tab + 1);
    }
    if (column != kListColumns)
        return std::nullopt;
    return cells;
}

// Only blank lines may follow the table.
bool nothingPastTable(TextLines& lines, std::string& reason)
{
    std::string_view line;
    while (lines.next(line))
        if (!blank(line))
            return failed(reason, lineLabel(lines.lineNumber()) + "a row past the table's rows");
    return true;
}

// The count after the leading tag (none for ".flt"), at least 1.
bool readCount(TextLines& lines, std::string_view tag, long long& count, std::string& reason)
{
    std::string_view line;
    if (!lines.next(line))
        return failed(reason, "the file is empty");
    FieldScanner fields(line);
    // The tag is tested for emptiness first because word() consumes a field: called for a format
    // without a tag, it would swallow the count itself.
    if (!tag.empty() && fields.word() != tag)
        return failed(reason, lineLabel(1) + "no \"" + std::string(tag) + "\" before the number of rows");
    const auto n = fields.integer();
    if (!n || !fields.atEnd())
        return failed(reason, lineLabel(1) + "no number of rows");
    if (*n < 1)
        return failed(reason, lineLabel(1) + "the number of rows must be at least 1");
    count = *n;
    return true;
}

// A range's bounds, the first below the second.
bool readBounds(std::optional<double> lowText, std::optional<double> highText, std::size_t lineNumber, float& low,
                float& high, std::string& reason)
{
    const auto lowValue = singleValue(lowText), highValue = singleValue(highText);
    if (!lowValue || !highValue)
        return failed(reason, lineLabel(lineNumber) + "Xmin and Xmax must be numbers");
    // The comparison comes after the narrowing, so two texts that differ only beyond single
    // precision count as equal bounds and are refused.
    if (!(*lowValue < *highValue))
        return failed(reason, lineLabel(lineNumber) + "Xmin must be below Xmax");
    low = *lowValue;
    high = *highValue;
    return true;
}

// The rows, each read by readRow, until count; a file that ends first is
// truncated.
bool readRows(TextLines& lines, long long count, const std::function<bool(std::string_view, std::size_t)>& readRow,
              std::string& reason)
{
    std::string_view line;
    for (long long k = 1; k <= count; ++k) {
        // Row k is the one being looked for, so k - 1 rows were read: with a count of 5 and three
        // rows present, the loop stops at k = 4 and reports 3 of 5.
        if (!lines.next(line))
            return failed(reason, "the file ends after " + std::to_string(k - 1) + " of its " + std::to_string(count) +
                                      " rows");
        if (!readRow(line, lines.lineNumber()))
            return false;
    }
    return true;
}

// What the result cells of one row hold taken together. The value mixed also covers a cell that is
// neither empty, "error" nor a number, and is the one case readDataRow refuses.
enum class ResultCells { empty, error, numbers, mixed };

// Counts the empty and the "error" cells and collects the numbers on the way. The record is
// touched only when all the cells are numbers; otherwise it keeps its defaults, success = false
// among them.
ResultCells resultCells(const ListRowCells& cells, StFitListRes& record)
{
    std::size_t empty = 0, errors = 0;
    std::array<float, kListColumns - kFirstResultColumn> values{};
    for (std::size_t c = kFirstResultColumn; c < kListColumns; ++c) {
        if (cells[c].empty())
            ++empty;
        else if (cells[c] == kErrorCell)
            ++errors;
        else if (const auto value = singleValue(parseNumber(cells[c])))
            values[c - kFirstResultColumn] = *value;
        else
            return ResultCells::mixed;
    }
    constexpr std::size_t all = kListColumns - kFirstResultColumn;
    if (empty == all)
        return ResultCells::empty;
    if (errors == all)
        return ResultCells::error;
    // Three numbers and one "error" arrive here with errors = 1, which is neither none nor all, so
    // the row is mixed.
    if (empty + errors != 0)
        return ResultCells::mixed;
    record.success = true;
    // The indices follow the column order of kListHeadings from alp on; a change of the columns
    // must be made here too.
    record.alp = values[0];
    record.alpRel = values[1];
    record.pw = values[2];
    record.conv = values[3];
    return ResultCells::numbers;
}

bool readDataRow(std::string_view line, std::size_t lineNumber, FitListState& list, std::string& reason)
{
    const auto cells = splitCells(line);
    if (!cells)
        return failed(reason, lineLabel(lineNumber) + "not the " + std::to_string(kListColumns) + " cells of a row");
    StFitListRes record;
    if (!readBounds(parseNumber((*cells)[0]), parseNumber((*cells)[1]), lineNumber, record.xmin, record.xmax, reason))
        return false;
    // Xave comes from its own cell and is not worked out again from the bounds.
    const auto xave = singleValue(parseNumber((*cells)[2]));
    if (!xave)
        return failed(reason, lineLabel(lineNumber) + "Xave must be a number");
    record.xave = *xave;
    if (resultCells(*cells, record) == ResultCells::mixed)
        return failed(reason, lineLabel(lineNumber) + "the results must be numbers, all \"error\" or all empty");
    // The cells are kept as the text that was read, while the record holds the parsed values. Both
    // vectors grow together, so one index names the same range in rows and records.
    list.rows.push_back(*cells);
    list.records.push_back(record);
    return true;
}

// The three statistics rows as the list appends them, or nothing.
bool readStatistics(TextLines& lines, FitListState& list, std::string& reason)
{
    constexpr std::array<std::string_view, 3> labels = {"─────────", "mean", "std."};
    std::string_view line;
    for (const auto label : labels) {
        // No line, or a blank one, in place of the first label means that no statistics were
        // saved, and then only blank lines may follow. Once the first row is there, the other two
        // are required.
        if (!lines.next(line) || blank(line))
            return label == labels.front() ? nothingPastTable(lines, reason)
                                           : failed(reason, "the statistics rows end early");
        const auto cells = splitCells(line);
        // A statistics row has its label in the alp column and nothing in the three range columns,
        // which tells it from a surplus data row.
        if (!cells || (*cells)[3] != label || !(*cells)[0].empty() || !(*cells)[1].empty() || !(*cells)[2].empty())
            return failed(reason, lineLabel(lines.lineNumber()) + "a row past the table's rows");
        list.statistics.push_back(*cells);
    }
    return nothingPastTable(lines, reason);
}

// The callback returns nothing, so success rests on open and commit. Both failures show the same
// message and differ in the reason.
template <typename Write> ListFileResult saveText(const std::filesystem::path& name, Write write)
{
    const std::string message = "Couldn't open file: " + name.string() + "\n STOP";
    OutputFile file;
    std::string error;
    if (!file.open(name, error))
        return {false, message, error};
    write(file.stream());
    if (!file.commit(error))
        return {false, message, error};
    return {};
}

// Both formats' readers share one signature and are passed in as plain functions. A file that
// can't be read and a text that is refused give different messages.
ListFileResult loadText(const std::filesystem::path& name, FitListState& list,
                        bool (*read)(std::string_view, FitListState&, std::string&))
{
    std::string text, error;
    if (!readWholeFile(name, text, error))
        return {false, "Couldn't open file: " + name.string() + "  for reading", error};
    if (!read(text, list, error))
        return {false, kListReadFailure, name.string() + ": " + error};
    return {};
}

void writeCells(std::ostream& out, const ListRowCells& cells)
{
    // Tabs go between the cells only: a tab after the last one would make splitCells see an eighth
    // cell and refuse the line.
    for (std::size_t c = 0; c + 1 < kListColumns; ++c)
        out << cells[c] << '\t';
    out << cells[kListColumns - 1] << kLineEnd;
}

}  // namespace

void writeFitListText(std::ostream& out, const FitListState& list)
{
    out << list.rows.size() << kLineEnd << kListHeadings[0] << '\t' << kListHeadings[1] << kLineEnd;
    for (const auto& row : list.rows)
        out << row[0] << '\t' << row[1] << kLineEnd;
}

bool readFitListText(std::string_view text, FitListState& list, std::string& reason)
{
    TextLines lines(withoutByteOrderMark(text));
    long long count = 0;
    if (!readCount(lines, {}, count, reason))
        return false;
    std::string_view line;
    if (!lines.next(line))
        return failed(reason, "the headings line is missing");
    FieldScanner headings(line);
    if (!headings.word() || !headings.word() || !headings.atEnd())
        return failed(reason, lineLabel(2) + "not the two headings Xmin and Xmax");
    FitListState read;
    const auto readRange = [&](std::string_view row, std::size_t lineNumber) {
        FieldScanner fields(row);
        float xmin = 0.0f, xmax = 0.0f;
        // The two calls stand in statements of their own because each consumes a field; as
        // arguments of one call their order would be unspecified and the bounds could be swapped.
        const auto low = fields.number();
        const auto high = fields.number();
        if (!readBounds(low, high, lineNumber, xmin, xmax, reason))
            return false;
        if (!fields.atEnd())
            return failed(reason, lineLabel(lineNumber) + "more than the two bounds Xmin and Xmax");
        // Bounds of 2 and 5 give the cells "2", "5" and "3.5", followed by four empty result
        // cells.
        read.rows.push_back({listNumber(xmin), listNumber(xmax), listNumber((xmin + xmax) * 0.5f), "", "", "", ""});
        return true;
    };
    if (!readRows(lines, count, readRange, reason) || !nothingPastTable(lines, reason))
        return false;
    list = std::move(read);
    return true;
}

ListFileResult saveFitListFile(const std::filesystem::path& name, const FitListState& list)
{
    return saveText(name, [&](std::ostream& out) { writeFitListText(out, list); });
}

ListFileResult loadFitListFile(const std::filesystem::path& name, FitListState& list)
{
    return loadText(name, list, readFitListText);
}

void writeFitDataText(std::ostream& out, const FitListState& list)
{
    // The count covers the data rows only. The reader depends on this: it takes that many rows and
    // looks for the statistics after them.
    out << kSizeTag << '\t' << list.rows.size() << kLineEnd;
    ListRowCells headings;
    for (std::size_t c = 0; c < kListColumns; ++c)
        headings[c] = kListHeadings[c];
    writeCells(out, headings);
    for (const auto& row : list.rows)
        writeCells(out, row);
    for (const auto& row : list.statistics)
        writeCells(out, row);
}

bool readFitDataText(std::string_view text, FitListState& list, std::string& reason)
{
    TextLines lines(withoutByteOrderMark(text));
    long long count = 0;
    if (!readCount(lines, kSizeTag, count, reason))
        return false;
    std::string_view line;
    if (!lines.next(line))
        return failed(reason, "the headings line is missing");
    const auto headings = splitCells(line);
    // splitCells gives nothing for a line with a wrong number of cells, so headings is tested
    // before it is dereferenced.
    for (std::size_t c = 0; c < kListColumns; ++c)
        if (!headings || (*headings)[c] != kListHeadings[c])
            return failed(reason, lineLabel(2) + "not the headings of the list's columns");
    FitListState read;
    const auto readRow = [&](std::string_view row, std::size_t lineNumber) {
        return readDataRow(row, lineNumber, read, reason);
    };
    if (!readRows(lines, count, readRow, reason) || !readStatistics(lines, read, reason))
        return false;
    list = std::move(read);
    return true;
}

ListFileResult saveFitDataFile(const std::filesystem::path& name, const FitListState& list)
{
    return saveText(name, [&](std::ostream& out) { writeFitDataText(out, list); });
}

ListFileResult loadFitDataFile(const std::filesystem::path& name, FitListState& list)
{
    return loadText(name, list, readFitDataText);
}

}  // namespace grainex
