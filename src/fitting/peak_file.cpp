#include "fitting/peak_file.h"

#include <cmath>
#include <optional>

#include "common/text_lines.h"
#include "model/file_header.h"

namespace grainex {
namespace {

// A "#sizeRC" tag counts the distance column and one column per histogram
// (four for a biatomic radial distribution histogram); older files without
// it hold one histogram, or three partial ones when they name two atoms.
std::optional<std::size_t> histogramCount(const HeaderRead& header)
{
    constexpr std::int32_t kMostColumns = 5;
    if (header.cols == 0)
        return header.biatomic ? 3 : 1;
    if (header.cols < 2 || header.cols > kMostColumns)
        return std::nullopt;
    return static_cast<std::size_t>(header.cols - 1);
}

// "#binWidth: w" for the box, as the file writes it.
std::optional<std::string> binWidthLine(TextLines& lines)
{
    std::string_view line;
    if (!lines.next(line))
        return std::nullopt;
    FieldScanner fields(line);
    const auto tag = fields.word();
    const auto width = tag ? fields.word() : std::nullopt;
    if (!width || !FieldScanner(*width).number())
        return std::nullopt;
    return std::string(*tag) + ' ' + std::string(*width);
}

// The distance and the counts of one row, added in single precision as the
// counts are stored; a sum beyond that range is no count.
bool readRow(std::string_view line, std::size_t histograms, double& r, double& count)
{
    FieldScanner fields(line);
    const auto distance = fields.number();
    if (!distance)
        return false;
    float sum = 0.0f;
    for (std::size_t h = 0; h < histograms; ++h) {
        const auto value = fields.number();
        if (!value)
            return false;
        sum += static_cast<float>(*value);
    }
    r = *distance;
    count = sum;
    return std::isfinite(sum) && fields.atEnd();
}

}  // namespace

std::string peakFileOpenError(const std::string& name)
{
    return "Error, couldn't open file: " + name + " for reading";
}

std::string peakFileReadError(const std::string& name)
{
    return "Error during reading data from file: " + name + ". Probably wrong format.\nSTOP";
}

bool readPeakFile(const std::filesystem::path& path, PeakFileTable& loaded, std::string& message)
{
    std::string text, reason;
    if (!readWholeFile(path, text, reason)) {
        message = peakFileOpenError(path.string());
        return false;
    }
    return readPeakText(text, path.string(), loaded, message);
}

bool readPeakText(std::string_view text, const std::string& name, PeakFileTable& loaded, std::string& message)
{
    message = peakFileReadError(name);
    TextLines lines(withoutByteOrderMark(text));
    HeaderRead header;
    if (!readMainHeader(lines, header) || header.rows < 1)
        return false;
    const auto histograms = histogramCount(header);
    const auto binWidth = binWidthLine(lines);
    std::string_view comment, titles;
    if (!histograms || !binWidth || !lines.next(comment) || !lines.next(titles))
        return false;

    std::vector<double> r, counts;
    std::string_view line;
    for (std::int32_t row = 0; row < header.rows; ++row) {
        double distance = 0, count = 0;
        if (!lines.next(line) || !readRow(line, *histograms, distance, count))
            return false;
        r.push_back(distance);
        counts.push_back(count);
    }

    PeakFileTable read;
    read.modelBox = {" data loaded from file:", name};
    read.modelBox.insert(read.modelBox.end(), header.logLines.begin(), header.logLines.end());
    read.modelBox.push_back(*binWidth);
    read.modelBox.emplace_back(comment);
    std::string rule;
    for (int k = 0; k < 24; ++k)
        rule += "─";
    read.modelBox.push_back(rule);
    read.table = peakTable(r, counts, PeakSource::file);
    read.lastDistance = r.back();
    loaded = std::move(read);
    message.clear();
    return true;
}

}  // namespace grainex
