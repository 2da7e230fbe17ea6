#include "fitting/region_list.h"

#include <array>
#include <charconv>
#include <cmath>
#include <span>

#include "common/number_text.h"
#include "fitting/function_factory.h"

namespace grainex {
namespace {

// Parameters of a peak function: a, b, c, d, e, f …
constexpr std::size_t kParamB = 1;
constexpr std::size_t kParamC = 2;
constexpr std::size_t kParamF = 5;

bool failed(std::string& error, std::string message)
{
    error = std::move(message);
    return false;
}

std::optional<float> singleNumber(std::string_view text)
{
    const auto value = parseNumber(text);
    if (!value)
        return std::nullopt;
    const auto single = static_cast<float>(*value);
    if (!std::isfinite(single))
        return std::nullopt;
    return single;
}

ListRowCells rangeRow(float xmin, float xmax, float xave)
{
    return {listNumber(xmin), listNumber(xmax), listNumber(xave), "", "", "", ""};
}

// The first peak's record of a successful fit; nothing for any other outcome.
const FitRecord* firstPeakRecord(const std::optional<FitResults>& results, const FitShape& shape)
{
    if (!results || results->code != 0)
        return nullptr;
    const std::size_t baselines = baselineFunctionChoice(shape.baseline) ? 1 : 0;
    if (results->records.size() <= baselines || results->records.front().values.size() <= kParamF)
        return nullptr;
    return &results->records.front();
}

struct MeanAndDeviation {
    double mean = 0.0;
    double deviation = 0.0;
};

// Two passes in double: the mean, then the squares about it, so that values
// close to each other lose no digits to cancellation.
MeanAndDeviation meanAndDeviation(std::span<const double> values)
{
    double sum = 0.0;
    for (const double x : values)
        sum += x;
    const double mean = sum / static_cast<double>(values.size());
    double squares = 0.0;
    for (const double x : values)
        squares += (x - mean) * (x - mean);
    return {mean, std::sqrt(squares / static_cast<double>(values.size()))};
}

}  // namespace

std::string listNumber(float value)
{
    std::array<char, 32> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), res.ptr);
}

std::string exponentForm(double value, int significant)
{
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific,
                                   std::max(significant - 1, 0));
    return std::string(buf.data(), res.ptr);
}

FitListState newFitList(float largestDistance)
{
    FitListState list;
    list.rows.push_back(rangeRow(0.0f, largestDistance, 0.5f * largestDistance));
    return list;
}

void redistribute(FitListState& list, float largestDistance)
{
    const float a = largestDistance / static_cast<float>(list.rows.size());
    float xmin = 0.0f;
    for (auto& row : list.rows) {
        const float xmax = xmin + a;
        row = rangeRow(xmin, xmax, xmin + 0.5f * a);
        xmin = xmax;
    }
}

void appendRow(FitListState& list)
{
    list.rows.emplace_back();
}

bool removeLastRow(FitListState& list)
{
    if (list.rows.size() <= 1)
        return false;
    list.rows.pop_back();
    return true;
}

void clearList(FitListState& list, float largestDistance)
{
    list.records.clear();
    list.statistics.clear();
    redistribute(list, largestDistance);
    list.rows.resize(1);
}

bool addScanRows(FitListState& list, std::string_view fromText, std::string_view toText, std::string_view stepText,
                 std::string_view widthText, std::string& error)
{
    const auto to = singleNumber(toText), step = singleNumber(stepText), width = singleNumber(widthText),
               from = singleNumber(fromText);
    if (!from || !to || !step || !width)
        return failed(error, "from, to, step and width of the scanning list must be numbers");
    if (*step <= 0.0f)
        return failed(error, "The step of the scanning list must be greater than 0");
    if (*width <= 0.0f)
        return failed(error, "The width of the scanning list must be greater than 0");
    if (*to - *from < *width)
        return failed(error, "The scanning list's range (to - from) is shorter than its width");
    const float count = std::trunc((*to - *from - *width) / *step + 1.0f);
    if (!(count <= static_cast<float>(kMaxListRows)))
        return failed(error, "The scanning list would have more than " + std::to_string(kMaxListRows) +
                                 " rows: choose a larger step");
    std::vector<ListRowCells> rows;
    float e = *from;
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k, e += *step)
        rows.push_back(rangeRow(e, e + *width, e + 0.5f * *width));
    list.rows = std::move(rows);
    list.statistics.clear();
    return true;
}

bool updateRowAverage(FitListState& list, std::size_t row, std::string& error)
{
    if (row >= list.rows.size())
        return failed(error, "no row " + std::to_string(row + 1) + " in the list");
    auto& cells = list.rows[row];
    const auto xmin = singleNumber(cells[0]), xmax = singleNumber(cells[1]);
    if (!xmin || !xmax)
        return failed(error, "row " + std::to_string(row + 1) + ": Xmin and Xmax must be numbers");
    cells[2] = listNumber((*xmin + *xmax) * 0.5f);
    return true;
}

void clearResults(ListRowCells& row)
{
    for (std::size_t c = kFirstResultColumn; c < kListColumns; ++c)
        row[c].clear();
}

void recordOutcome(const std::optional<FitResults>& results, const FitShape& shape, const ListOutcomeSettings& settings,
                   StFitListRes& record, ListRowCells& row)
{
    const FitRecord* peak = firstPeakRecord(results, shape);
    record.success = peak != nullptr;
    if (!peak) {
        record.alp = record.alpRel = record.pw = record.conv = 0.0f;
        for (std::size_t c = kFirstResultColumn; c < kListColumns; ++c)
            row[c] = kErrorCell;
        return;
    }
    const double b = peak->values[kParamB];
    record.alp = static_cast<float>(settings.latticeParameter * b);
    record.alpRel = static_cast<float>(b - 1.0 - settings.deltaRCorrection);
    record.pw = static_cast<float>(record.xave * peak->values[kParamF] + peak->values[kParamC]);
    record.conv = results->convergence;
    row[3] = exponentForm(record.alp, 6);
    row[4] = exponentForm(record.alpRel, 5);
    row[5] = exponentForm(record.pw, 5);
    row[6] = exponentForm(record.conv, 5);
}

bool recordsFromRows(const FitListState& list, std::vector<StFitListRes>& records, std::string& error)
{
    std::vector<StFitListRes> built;
    for (std::size_t k = 0; k < list.rows.size(); ++k) {
        const auto& cells = list.rows[k];
        const auto xmin = singleNumber(cells[0]), xmax = singleNumber(cells[1]), xave = singleNumber(cells[2]);
        if (!xmin || !xmax || !xave)
            return failed(error, "row " + std::to_string(k + 1) + ": Xmin, Xmax and Xave must be numbers");
        StFitListRes record;
        record.xmin = *xmin;
        record.xmax = *xmax;
        record.xave = *xave;
        built.push_back(record);
    }
    records = std::move(built);
    return true;
}

StatisticsEnd addStatistics(FitListState& list)
{
    if (list.statisticsShown())
        return StatisticsEnd::alreadyShown;
    std::array<std::vector<double>, 3> columns;
    for (const auto& record : list.records)
        if (record.success) {
            columns[0].push_back(record.alpRel);
            columns[1].push_back(record.pw);
            columns[2].push_back(record.conv);
        }
    if (columns[0].empty())
        return StatisticsEnd::noSuccessfulFit;
    ListRowCells rule, mean, deviation;
    rule[3] = "─────────";
    mean[3] = "mean";
    deviation[3] = "std.";
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const auto [m, s] = meanAndDeviation(columns[c]);
        rule[4 + c] = rule[3];
        mean[4 + c] = exponentForm(m, 5);
        deviation[4 + c] = exponentForm(s, 5);
    }
    list.statistics = {rule, mean, deviation};
    return StatisticsEnd::added;
}

std::string listClipboardText(const std::vector<StFitListRes>& records)
{
    std::string text;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const auto& r = records[k];
        text += std::to_string(k + 1);
        for (const float value : {r.xmin, r.xmax, r.xave, r.alp, r.alpRel, r.pw, r.conv, r.blR, r.blA, r.last})
            text.append("\t").append(num6(value));
        text += "\r\n";
    }
    return text;
}

}  // namespace grainex
