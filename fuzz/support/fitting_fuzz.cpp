#include "support/fitting_fuzz.h"

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/number_text.h"
#include "fitting/fit_config_read.h"
#include "fitting/fit_model.h"
#include "fitting/fit_results.h"
#include "fitting/function_factory.h"
#include "fitting/region_list_files.h"
#include "fitting/release_file.h"
#include "support/fuzz_checks.h"

namespace grainex::fuzz {
namespace {

std::size_t lineCount(std::string_view text)
{
    std::size_t lines = 0;
    for (const char c : text)
        lines += c == '\n' ? 1 : 0;
    return lines + 1;
}

void checkBlock(const ConfBlock& block, const FitConfig& config)
{
    const auto function = makeFunction(block.function);
    require(function != nullptr, "a block of an unknown function");
    const int params = function->paramCount();
    require(block.params.size() == static_cast<std::size_t>(params), "a block not of its function's parameters");
    require(block.fitMask >> params == 0 && block.commonMask >> params == 0, "a mask beyond the parameters");
    for (int k = 0; k < params; ++k) {
        const auto& reference = block.params[static_cast<std::size_t>(k)].reference;
        require(reference.has_value() == ((block.commonMask >> k & 1u) != 0), "a common bit without its reference");
        if (reference)
            require(*reference < config.common.size() && config.common[*reference].letter == paramLetter(k),
                    "a reference outside the common list or to another letter");
    }
}

void checkModel(const FitConfig& config)
{
    FitModel model(config);
    require(model.functionCount() == config.blocks.size(), "not one function a block");
    const auto params = model.params();
    require(params.size() == model.paramCount(), "a parameter vector of another length");
    const auto records = model.records();
    model.setParams(params);
    require(model.records() == records, "setting the start values changed the functions");
    for (std::size_t f = 0; f < model.functionCount(); ++f)
        for (int k = 0; k < model.function(f).paramCount(); ++k) {
            const auto index = model.paramIndex(f, k);
            require(!index || *index < model.paramCount(), "a parameter index beyond the vector");
        }
    (void)model(config.dataMin);
    (void)model(config.dataMax);
}

void parseForShape(std::string_view text, const FitShape& shape)
{
    FitResults results;
    results.code = 12345;
    std::string error;
    if (!parsePipeResults(text, shape, results, error)) {
        require(results.code == 12345 && results.records.empty(), "malformed results changed the results");
        require(error.starts_with("malformed fit results: "), "malformed results without a reason");
        return;
    }
    if (results.code != 0) {
        require(results.records.empty(), "records with an error code");
        require(results.message.size() <= 63 && results.message.find(':') == std::string::npos,
                "an error message past its colon or its 63 characters");
        return;
    }
    const auto baseline = baselineFunctionChoice(shape.baseline);
    require(!baseline || !results.records.empty(), "a baseline without its record");
    const auto functions = resultFunctions(results, shape);
    require(functions.size() == results.records.size(), "not one result function a record");
    for (std::size_t r = 0; r < functions.size(); ++r) {
        for (const double value : results.records[r].values)
            require(std::isfinite(value), "a value not finite");
        require(functions[r]->getParams() == results.records[r].values, "a result function not of its record");
    }
    require(fullResultLines(results, false).size() == 2 + results.records.size(), "not one full-results line a record");
}

bool sameRows(const std::vector<ReleaseRow>& a, const std::vector<ReleaseRow>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].peak != b[k].peak)
            return false;
        for (std::size_t f = 0; f < kReleaseFlags; ++f)
            if (a[k].cells[f].start != b[k].cells[f].start || a[k].cells[f].fitted != b[k].cells[f].fitted ||
                a[k].cells[f].released != b[k].cells[f].released)
                return false;
    }
    return true;
}

void checkReleaseRows(const std::vector<ReleaseRow>& rows, const PeakTable& table)
{
    require(!rows.empty(), "an accepted file without rows");
    for (std::size_t k = 0; k < rows.size(); ++k) {
        require(rows[k].peak < table.r.size(), "a row past the table");
        require(rows[k].peak == rows.front().peak + k, "rows of peaks not consecutive");
        for (const ReleaseCell& cell : rows[k].cells) {
            require(parseNumber(cell.start).has_value(), "a start value that is no number");
            require(cell.fitted.empty() || parseNumber(cell.fitted).has_value(), "a fitted value that is no number");
        }
    }
    std::ostringstream out;
    writeReleaseFile(out, rows);
    std::vector<ReleaseRow> again;
    std::string error;
    require(readReleaseFile(out.str(), table, again, error) && sameRows(rows, again),
            "written rows that do not read back the same");
    ReleaseGrid grid;
    grid.load(rows);
    std::vector<PeakRelease> releases;
    require(grid.apply(table, releases, error) && releases.size() == table.r.size(),
            "loaded rows that OK refuses on a table without zeros");
}

using ListReader = bool (*)(std::string_view, FitListState&, std::string&);
using ListWriter = void (*)(std::ostream&, const FitListState&);

void readListChecked(std::string_view text, ListReader read, ListWriter write)
{
    FitListState list = newFitList(20.0f);
    const FitListState before = list;
    std::string reason;
    if (!read(text, list, reason)) {
        require(list.rows == before.rows && list.records.empty() && !list.statisticsShown(),
                "a refused file changed the list");
        require(!reason.empty(), "a refused file without its reason");
        return;
    }
    require(!list.rows.empty(), "a list without rows");
    require(list.records.empty() || list.records.size() == list.rows.size(), "not one record a row");
    std::ostringstream out;
    write(out, list);
    FitListState again;
    require(read(out.str(), again, reason), "a written list that its reader refuses");
    require(again.rows == list.rows && again.statistics == list.statistics, "a list that does not read back");
}

}  // namespace

int readFitListChecked(const std::uint8_t* data, std::size_t size)
{
    readListChecked({reinterpret_cast<const char*>(data), size}, readFitListText, writeFitListText);
    return 0;
}

int readFitDataChecked(const std::uint8_t* data, std::size_t size)
{
    readListChecked({reinterpret_cast<const char*>(data), size}, readFitDataText, writeFitDataText);
    return 0;
}

int readFitConfigChecked(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FitConfig config;
    config.maxIter = 77;
    config.common = {{'z', 1.0}};
    ConfigError error;
    if (!readFitConfig(text, config, error)) {
        require(config.maxIter == 77 && config.common.size() == 1 && config.blocks.empty(),
                "a refused file changed the configuration");
        require(error.line >= 1 && error.line <= lineCount(text) + 1, "a fault outside the file's lines");
        require(error.message().starts_with("configuration error in line "), "a fault without its message");
        return 0;
    }
    for (const auto& block : config.blocks)
        checkBlock(block, config);
    checkModel(config);
    return 0;
}

int parseFitResultsChecked(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    parseForShape(text, {PeakPage::gauss, PeakShape::gaussian, BaselinePage::off});
    parseForShape(text, {PeakPage::gauss, PeakShape::constantArea, BaselinePage::sphere});
    parseForShape(text, {PeakPage::polyGauss, PeakShape::gaussian, BaselinePage::poly7});
    return 0;
}

int readReleaseFileChecked(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PeakTable table{{1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}};
    ReleaseRow sentinel;
    sentinel.peak = 99;
    std::vector<ReleaseRow> rows{sentinel};
    std::string error;
    if (!readReleaseFile(text, table, rows, error)) {
        require(rows.size() == 1 && rows[0].peak == 99, "a refused file changed the rows");
        require(!error.empty(), "a refused file without its reason");
        return 0;
    }
    checkReleaseRows(rows, table);
    return 0;
}

}  // namespace grainex::fuzz
