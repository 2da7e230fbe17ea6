/*
 * Writes the nine header lines that describe the model and reads them back in the same order. The
 * readers share one TextLines and each takes the next one or two lines, so the line order is the
 * format: apart from "sizeRC", tag names are not checked. When the table's size is not known
 * beforehand, setSizeRC must come before writeFileHeader, which leaves blanks and notes their
 * place, and updateSizeTag fills them after the data. Reading stops at the first bad line.
 */
#include "histogram/hist_header.h"

#include "common/number_text.h"

namespace grainex {
namespace {

// Written out in full on every platform, so on Windows the stream should be in binary mode, or the
// line feed would be expanded again.
constexpr const char* kLineEnd = "\r\n";

// A line "tag value..." split after its tag word.
struct TaggedLine {
    std::string_view tag;
    FieldScanner rest;
};

// Gives nothing both at the end of the text and for a line without a word. The line is used up in
// either case.
std::optional<TaggedLine> nextTagged(TextLines& lines)
{
    std::string_view line;
    if (!lines.next(line))
        return std::nullopt;
    FieldScanner fields(line);
    const auto tag = fields.word();
    if (!tag)
        return std::nullopt;
    return TaggedLine{*tag, fields};
}

// Checks the range before narrowing: 3000000000 is refused, not wrapped to a negative number.
std::optional<std::int32_t> int32Field(FieldScanner& fields)
{
    const auto value = fields.integer();
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

bool readSize(TextLines& lines, HeaderRead& read)
{
    auto line = nextTagged(lines);
    const auto rows = line ? int32Field(line->rest) : std::nullopt;
    if (!rows)
        return false;
    read.rows = *rows;
    // "#sizeRC:" requires a second number, while any other tag leaves cols at 0. A placeholder
    // that was never filled has no number at all, so such a header is refused.
    if (line->tag.find("sizeRC") != std::string_view::npos) {
        const auto cols = int32Field(line->rest);
        if (!cols)
            return false;
        read.cols = *cols;
    }
    read.logLines.push_back(std::string(line->tag) + " " + std::to_string(read.rows));
    return true;
}

bool readNumberText(TextLines& lines, std::string& text, std::vector<std::string>& log)
{
    auto line = nextTagged(lines);
    const auto word = line ? line->rest.word() : std::nullopt;
    // The number is parsed only as a check; the text is kept as written, so "3.50" stays "3.50".
    if (!word || !parseNumber(*word))
        return false;
    text = *word;
    log.push_back(std::string(line->tag) + " " + text);
    return true;
}

bool readStructure(TextLines& lines, HeaderRead& read)
{
    std::string_view line;
    if (!lines.next(line))
        return false;
    // Splits at the first blank instead of reading words, so a structure name may itself contain
    // blanks.
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return false;
    read.structureName = line.substr(blank + 1);
    read.logLines.push_back(std::string(line.substr(0, blank)) + ": " + read.structureName);
    return true;
}

bool readFlags(TextLines& lines, HeaderRead& read)
{
    auto shapeLine = nextTagged(lines);
    const auto shape = shapeLine ? int32Field(shapeLine->rest) : std::nullopt;
    if (!shape)
        return false;
    read.shape = *shape;
    auto modifiedLine = nextTagged(lines);
    const auto modified = modifiedLine ? modifiedLine->rest.number() : std::nullopt;
    if (!modified)
        return false;
    read.modified = *modified != 0;
    return true;
}

bool readAtoms(TextLines& lines, HeaderRead& read)
{
    auto line = nextTagged(lines);
    const auto first = line ? line->rest.word() : std::nullopt;
    if (!first)
        return false;
    read.atomName1 = *first;
    const auto second = line->rest.word();
    // A second name on the line is the only sign of a biatomic model; writeFileHeader writes it
    // just for those.
    read.biatomic = second.has_value();
    read.atomName2 = second ? std::string(*second) : std::string();
    read.logLines.push_back(std::string(line->tag) + " " + read.atomName1 +
                            (read.biatomic ? ", " + read.atomName2 : std::string()));
    auto countLine = nextTagged(lines);
    const auto count = countLine ? countLine->rest.integer() : std::nullopt;
    // A negative count must be refused before the cast, which would turn −1 into a huge unsigned
    // number.
    if (!count || *count < 0)
        return false;
    read.numOfAtoms = static_cast<std::uint64_t>(*count);
    return true;
}

}  // namespace

void StFileHeader::setSizeRC(std::int32_t rowsWidthIn, std::int32_t colsWidthIn)
{
    rowsWidth = rowsWidthIn;
    colsWidth = colsWidthIn;
    sizesKnown = false;
}

// With widths 6 and 3 the placeholder has 10 characters; 120 rows and 2 columns take 5 of them and
// the rest stay blank. The widths must suffice for the digits, because longer text would run into
// the line end.
bool StFileHeader::updateSizeTag(std::ostream& out, std::int32_t rowsIn, std::int32_t colsIn)
{
    rows = rowsIn;
    cols = colsIn;
    out.seekp(sizePosition);
    out << std::string(static_cast<std::size_t>(sizeWidth), ' ');
    out.seekp(sizePosition);
    out << rows;
    if (colsWidth > 0)
        out << '\t' << cols;
    out.seekp(0, std::ios::end);
    return bool(out);
}

void writeFileHeader(std::ostream& out, StFileHeader& header, const StGrainPrm& prm, const std::string& date,
                     const std::string& time)
{
    out << "#date: " << date << ", " << time << kLineEnd;
    out << "#sizeRC: ";
    // The position comes from the stream itself, so the stream must be seekable for updateSizeTag
    // to return here.
    header.sizePosition = static_cast<std::int64_t>(out.tellp());
    if (header.sizesKnown)
        out << header.rows << '\t' << header.cols;
    else
        out << std::string(static_cast<std::size_t>(header.rowsWidth + header.colsWidth + 1), ' ');
    // Measured from what was written, so it holds for real sizes and for blanks, whose extra
    // character is the tab's.
    header.sizeWidth = static_cast<std::int32_t>(static_cast<std::int64_t>(out.tellp()) - header.sizePosition);
    out << kLineEnd;
    out << "#latticeParam: " << num6(prm.lattPrm) << kLineEnd;
    out << "#grainRadius: " << num6(prm.radius) << kLineEnd;
    out << "#structure: " << header.structure << kLineEnd;
    out << "#sphere: " << prm.shape << kLineEnd;
    out << "#modified: " << (prm.modified ? 1 : 0) << kLineEnd;
    out << "#atoms: " << prm.atomName1;
    if (prm.biatomic)
        out << '\t' << prm.atomName2;
    out << kLineEnd;
    out << "#numOfatoms: " << prm.numOfAtoms << kLineEnd;
}

bool readMainHeader(TextLines& lines, HeaderRead& read)
{
    std::string_view line;
    // Extended lines have a colon as their second character. "#date: ..." has a "d" there and ends
    // the loop; it is logged but not parsed, and the size line comes next.
    do {
        if (!lines.next(line))
            return false;
    } while (line.size() >= 2 && line[1] == ':');
    read.logLines.emplace_back(line);
    // The order of the calls is the order of the lines. A lattice parameter of 0 or less stops the
    // chain before the radius is read.
    return readSize(lines, read) && readNumberText(lines, read.latticeText, read.logLines) &&
           parseNumber(read.latticeText) > 0.0 && readNumberText(lines, read.radiusText, read.logLines) &&
           readStructure(lines, read) && readFlags(lines, read) && readAtoms(lines, read);
}

}  // namespace grainex
