#include "fitting/release_grid.h"

#include <algorithm>

#include "common/number_text.h"
#include "fitting/function_factory.h"

namespace grainex {
namespace {

constexpr std::array<ReleaseFlag, kReleaseFlags> kFlags = {ReleaseFlag::scale, ReleaseFlag::position,
                                                           ReleaseFlag::width};

const char* flagName(ReleaseFlag flag)
{
    switch (flag) {
    case ReleaseFlag::scale:
        return "scale";
    case ReleaseFlag::position:
        return "a/aₒ";
    case ReleaseFlag::width:
        return "width";
    }
    return "";
}

bool& releaseFlag(PeakRelease& release, ReleaseFlag flag)
{
    switch (flag) {
    case ReleaseFlag::scale:
        return release.scale;
    case ReleaseFlag::position:
        return release.position;
    case ReleaseFlag::width:
        break;
    }
    return release.width;
}

double& releasedValue(PeakRelease& release, ReleaseFlag flag)
{
    switch (flag) {
    case ReleaseFlag::scale:
        return release.scaleValue;
    case ReleaseFlag::position:
        return release.positionValue;
    case ReleaseFlag::width:
        break;
    }
    return release.widthValue;
}

// What a start value is divided by to give the released value: the peak's
// height for the scale, its distance for the position, nothing for the width.
double releaseDivisor(const PeakTable& table, std::size_t peak, ReleaseFlag flag)
{
    switch (flag) {
    case ReleaseFlag::scale:
        return table.n[peak];
    case ReleaseFlag::position:
        return table.r[peak];
    case ReleaseFlag::width:
        break;
    }
    return 1.0;
}

std::string peakText(std::size_t peak)
{
    return "peak " + std::to_string(peak);
}

// The released values of the rows' peaks (and, with takeFlags, their flags)
// into releases, all or nothing.
bool storeReleases(const std::vector<ReleaseRow>& rows, const PeakTable& table, bool takeFlags,
                   std::vector<PeakRelease>& releases, std::string& error)
{
    std::vector<PeakRelease> stored = releases;
    stored.resize(std::max(stored.size(), table.r.size()));
    for (const ReleaseRow& row : rows) {
        if (row.peak >= table.r.size()) {
            error = "ERROR: row of " + peakText(row.peak) + " is past the last peak of the table (" +
                    std::to_string(table.r.size()) + " peaks)";
            return false;
        }
        PeakRelease& release = stored[row.peak];
        for (const ReleaseFlag flag : kFlags) {
            const ReleaseCell& cell = row[flag];
            const auto start = parseNumber(cell.start);
            if (!start) {
                error = conversionError(cell.start);
                return false;
            }
            if (takeFlags)
                releaseFlag(release, flag) = cell.released;
            const double divisor = releaseDivisor(table, row.peak, flag);
            if (divisor != 0.0)
                releasedValue(release, flag) = *start / divisor;
            else if (cell.released) {
                error = std::string("ERROR: the released ") + flagName(flag) + " of " + peakText(row.peak) +
                        (flag == ReleaseFlag::scale ? " divides by its height 0" : " divides by its distance r = 0");
                return false;
            }
        }
    }
    releases = std::move(stored);
    return true;
}

std::optional<long long> rangeBound(std::string_view text, std::string& error)
{
    const auto value = parseInteger(text);
    if (!value)
        error = integerConversionError(text);
    return value;
}

}  // namespace

std::size_t onOffColumn(ReleaseFlag flag)
{
    return 3 + 3 * static_cast<std::size_t>(flag);
}

std::optional<ReleaseFlag> onOffColumnFlag(std::size_t column)
{
    for (const ReleaseFlag flag : kFlags)
        if (onOffColumn(flag) == column)
            return flag;
    return std::nullopt;
}

bool editableColumn(std::size_t column)
{
    return column >= 1 && column < kReleaseColumns && column % 3 == 1;
}

std::string maxRowsText(std::size_t peaks)
{
    return "max. number of rows: " + std::to_string(peaks);
}

bool ReleaseGrid::add(std::string_view fromText, std::string_view toText, const PeakTable& table,
                      std::span<const PeakRelease> releases, const ReleaseStartFields& fields, std::string& error)
{
    okEnabled_ = false;
    const auto from = rangeBound(fromText, error);
    if (!from)
        return false;
    const auto to = rangeBound(toText, error);
    if (!to)
        return false;
    if (*from < 0) {
        error = " value of 'from' is out of range: no peak below 0";
        return false;
    }
    if (*to < *from) {
        error = " value of 'to' is below 'from'";
        return false;
    }
    if (static_cast<unsigned long long>(*to) >= table.r.size()) {
        error = kToOutOfRange;
        return false;
    }
    const auto scale = parseNumber(fields.scale);
    const auto position = parseNumber(fields.position);
    if (!scale || !position) {
        error = conversionError(!scale ? fields.scale : fields.position);
        return false;
    }
    std::vector<ReleaseRow> rows;
    for (auto peak = static_cast<std::size_t>(*from); peak <= static_cast<std::size_t>(*to); ++peak) {
        const PeakRelease release = peak < releases.size() ? releases[peak] : PeakRelease{};
        ReleaseRow row;
        row.peak = peak;
        row[ReleaseFlag::scale] = {float2str(table.n[peak] * *scale), {}, release.scale};
        row[ReleaseFlag::position] = {float2str(table.r[peak] * *position), {}, release.position};
        row[ReleaseFlag::width] = {fields.width, {}, release.width};
        rows.push_back(std::move(row));
    }
    load(std::move(rows));
    return true;
}

void ReleaseGrid::load(std::vector<ReleaseRow> rows)
{
    rows_ = std::move(rows);
    okEnabled_ = !rows_.empty();
    fromCurrentFitEnabled_ = false;
}

void ReleaseGrid::toggle(std::size_t row, ReleaseFlag flag)
{
    if (row < rows_.size())
        rows_[row][flag].released = !rows_[row][flag].released;
}

void ReleaseGrid::setAll(ReleaseFlag flag, bool released)
{
    for (ReleaseRow& row : rows_)
        row[flag].released = released;
}

void ReleaseGrid::setStart(std::size_t row, ReleaseFlag flag, std::string text)
{
    if (row < rows_.size())
        rows_[row][flag].start = std::move(text);
}

bool ReleaseGrid::apply(const PeakTable& table, std::vector<PeakRelease>& releases, std::string& error) const
{
    if (!okEnabled_) {
        error = "ERROR: no rows to apply: press 'Add' first";
        return false;
    }
    return storeReleases(rows_, table, true, releases, error);
}

bool ReleaseGrid::update(std::string_view received, const FitShape& shape, PeakWindow window, std::string& error)
{
    FitResults results;
    if (!parsePipeResults(received, shape, results, error))
        return false;
    if (results.code != 0) {
        error = kFitStatusError;
        return false;
    }
    const std::size_t baselineRecords = baselineFunctionChoice(shape.baseline) ? 1 : 0;
    const std::size_t peakRecords = std::min(window.count, results.records.size() - baselineRecords);
    for (ReleaseRow& row : rows_) {
        for (ReleaseCell& cell : row.cells)
            cell.fitted.clear();
        if (row.peak < window.first || row.peak - window.first >= peakRecords)
            continue;
        const std::vector<double>& v = results.records[row.peak - window.first].values;
        row[ReleaseFlag::scale].fitted = float2str(v[0] * v[3]);
        row[ReleaseFlag::position].fitted = float2str(v[1] * v[4]);
        row[ReleaseFlag::width].fitted = float2str(v[2]);
    }
    fromCurrentFitEnabled_ = true;
    return true;
}

bool ReleaseGrid::fromCurrentFit(const PeakTable& table, std::vector<PeakRelease>& releases, std::string& error)
{
    if (!fromCurrentFitEnabled_) {
        error = "ERROR: no fitted values: press 'Update' first";
        return false;
    }
    std::vector<ReleaseRow> rows = rows_;
    for (ReleaseRow& row : rows)
        for (ReleaseCell& cell : row.cells)
            if (!cell.fitted.empty())
                cell.start = cell.fitted;
    if (!storeReleases(rows, table, false, releases, error))
        return false;
    rows_ = std::move(rows);
    return true;
}

bool releaseIndicatorOn(const ReleaseGrid& grid, std::span<const PeakRelease> releases)
{
    return std::ranges::any_of(grid.rows(), [&](const ReleaseRow& row) {
        if (row.peak >= releases.size())
            return false;
        const PeakRelease& release = releases[row.peak];
        return release.scale || release.position || release.width;
    });
}

}  // namespace grainex
