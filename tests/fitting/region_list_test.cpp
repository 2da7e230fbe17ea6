#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fitting/region_list.h"

using namespace grainex;

namespace {

std::vector<std::string> column(const FitListState& list, std::size_t c)
{
    std::vector<std::string> cells;
    for (const auto& row : list.rows)
        cells.push_back(row[c]);
    return cells;
}

using Texts = std::vector<std::string>;

// A fit of Gauss peaks without baseline whose first peak has b, c and f.
FitResults gaussResults(double b, double c, double f, float convergence)
{
    FitResults results;
    results.message = "success";
    results.convergence = convergence;
    results.records = {{1, {2.0, b, c, 0.0, 4.0, f}}, {2, {1.0, 1.0, 0.1, 0.0, 6.0, 0.0}}};
    return results;
}

TEST(RegionList, ScanRowsFromFromToStepAndWidth)
{
    FitListState list = newFitList(30.0f);
    std::string error;
    ASSERT_TRUE(addScanRows(list, "0", "20", "5", "10", error)) << error;
    EXPECT_EQ(column(list, 0), (Texts{"0", "5", "10"}));
    EXPECT_EQ(column(list, 1), (Texts{"10", "15", "20"}));
    EXPECT_EQ(column(list, 2), (Texts{"5", "10", "15"}));

    // (10 − 0 − 0.2)/0.2 + 1 is 50 in single precision (49 in double).
    ASSERT_TRUE(addScanRows(list, "0", "10", "0.2", "0.2", error)) << error;
    EXPECT_EQ(list.rows.size(), 50u);
}

TEST(RegionList, ScanRowsRefusedLeaveTheList)
{
    struct Case {
        const char* name;
        const char *from, *to, *step, *width;
    };
    const Case cases[] = {
        {"step 0 would never end", "0", "20", "0", "10"},
        {"negative step", "0", "20", "-5", "10"},
        {"width 0", "0", "20", "5", "0"},
        {"negative width", "0", "20", "5", "-10"},
        {"range shorter than the width", "0", "5", "1", "10"},
        {"a text for a number", "0", "twenty", "5", "10"},
        {"more rows than a list holds", "0", "20", "1e-6", "1"},
    };
    for (const auto& c : cases) {
        FitListState list = newFitList(30.0f);
        list.rows.push_back({"1", "2", "1.5", "", "", "", ""});
        list.statistics.resize(3);
        const FitListState before = list;
        std::string error;
        EXPECT_FALSE(addScanRows(list, c.from, c.to, c.step, c.width, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(list.rows, before.rows) << c.name;
        EXPECT_TRUE(list.statisticsShown()) << c.name;
    }
}

TEST(RegionList, ScanRowsRemoveTheStatistics)
{
    FitListState list = newFitList(30.0f);
    list.statistics.resize(3);
    std::string error;
    ASSERT_TRUE(addScanRows(list, "0", "20", "5", "10", error));
    EXPECT_FALSE(list.statisticsShown());
}

TEST(RegionList, RedistributionCutsTheWholeRangeAndEmptiesTheResults)
{
    FitListState list = newFitList(20.0f);
    appendRow(list);
    appendRow(list);
    appendRow(list);
    list.rows[1][3] = "error";
    redistribute(list, 20.0f);
    EXPECT_EQ(column(list, 0), (Texts{"0", "5", "10", "15"}));
    EXPECT_EQ(column(list, 1), (Texts{"5", "10", "15", "20"}));
    EXPECT_EQ(column(list, 2), (Texts{"2.5", "7.5", "12.5", "17.5"}));
    EXPECT_EQ(column(list, 3), (Texts{"", "", "", ""}));

    EXPECT_TRUE(removeLastRow(list));
    EXPECT_TRUE(removeLastRow(list));
    EXPECT_TRUE(removeLastRow(list));
    EXPECT_FALSE(removeLastRow(list));
    EXPECT_EQ(list.rows.size(), 1u);
}

TEST(RegionList, ClearForgetsRecordsAndStatisticsAndKeepsOneRow)
{
    FitListState list = newFitList(20.0f);
    appendRow(list);
    list.records.resize(2);
    list.statistics.resize(3);
    clearList(list, 20.0f);
    EXPECT_TRUE(list.records.empty());
    EXPECT_FALSE(list.statisticsShown());
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0][0], "0");
}

TEST(RegionList, EditingARowSetsItsAverage)
{
    FitListState list = newFitList(20.0f);
    list.rows[0][0] = "2";
    list.rows[0][1] = "4.5";
    std::string error;
    ASSERT_TRUE(updateRowAverage(list, 0, error)) << error;
    EXPECT_EQ(list.rows[0][2], "3.25");

    list.rows[0][1] = "4,5";
    EXPECT_FALSE(updateRowAverage(list, 0, error));
    EXPECT_EQ(list.rows[0][2], "3.25");
    EXPECT_FALSE(updateRowAverage(list, 1, error));
}

TEST(RegionList, RecordsFromRowsRefuseARowWithoutBounds)
{
    FitListState list = newFitList(20.0f);
    appendRow(list);
    std::vector<StFitListRes> records(5);
    std::string error;
    EXPECT_FALSE(recordsFromRows(list, records, error));
    EXPECT_NE(error.find("row 2"), std::string::npos) << error;
    EXPECT_EQ(records.size(), 5u);

    list.rows.pop_back();
    ASSERT_TRUE(recordsFromRows(list, records, error)) << error;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FLOAT_EQ(records[0].xave, 10.0f);
    EXPECT_FALSE(records[0].success);
    EXPECT_EQ(records[0].last, 1.0f);
}

TEST(RegionList, OutcomeOfASuccessfulFit)
{
    ListOutcomeSettings settings;
    settings.latticeParameter = 3.615;
    settings.deltaRCorrection = 0.004;
    FitShape shape;
    shape.page = PeakPage::gauss;
    StFitListRes record;
    record.xave = 5.0f;
    ListRowCells row = {"0", "10", "5", "", "", "", ""};
    recordOutcome(gaussResults(1.01, 0.1, 0.02, 1.5e-3f), shape, settings, record, row);
    EXPECT_TRUE(record.success);
    EXPECT_FLOAT_EQ(record.alp, static_cast<float>(3.615 * 1.01));
    // b − 1 − c: the sign of the δ(r) diagram's points.
    EXPECT_FLOAT_EQ(record.alpRel, 0.006f);
    EXPECT_FLOAT_EQ(record.pw, 0.2f);
    EXPECT_EQ(row, (ListRowCells{"0", "10", "5", "3.65115e+00", "6.0000e-03", "2.0000e-01", "1.5000e-03"}));
}

TEST(RegionList, OutcomeOfAFailedFitKeepsTheBounds)
{
    FitResults code6;
    code6.code = 6;
    code6.message = "the iteration is not making progress";
    FitResults baselineOnly = gaussResults(1.0, 0.1, 0.0, 0.0f);
    baselineOnly.records.resize(1);
    struct Case {
        const char* name;
        std::optional<FitResults> results;
        BaselinePage baseline;
    };
    const Case cases[] = {
        {"no results", std::nullopt, BaselinePage::off},
        {"an error code", code6, BaselinePage::off},
        {"only the baseline's record", baselineOnly, BaselinePage::poly7},
    };
    for (const auto& c : cases) {
        FitShape shape;
        shape.page = PeakPage::gauss;
        shape.baseline = c.baseline;
        StFitListRes record;
        record.success = true;
        record.alp = 3.6f;
        ListRowCells row = {"0", "10", "5", "3.6e+00", "", "", ""};
        recordOutcome(c.results, shape, ListOutcomeSettings{}, record, row);
        EXPECT_FALSE(record.success) << c.name;
        EXPECT_EQ(record.alp, 0.0f) << c.name;
        EXPECT_EQ(row, (ListRowCells{"0", "10", "5", "error", "error", "error", "error"})) << c.name;
    }
}

StFitListRes successful(float alpRel, float pw, float conv)
{
    StFitListRes record;
    record.success = true;
    record.alpRel = alpRel;
    record.pw = pw;
    record.conv = conv;
    return record;
}

TEST(RegionList, StatisticsOverTheSuccessfulRecords)
{
    FitListState list = newFitList(20.0f);
    // Values far from 0 and close to each other: one pass of Σx² loses the
    // spread to cancellation.
    list.records = {successful(1e7f, 0.1f, 1.0f), StFitListRes{}, successful(1e7f + 1, 0.3f, 2.0f),
                    successful(1e7f + 2, 0.2f, 3.0f)};
    ASSERT_EQ(addStatistics(list), StatisticsEnd::added);
    ASSERT_EQ(list.statistics.size(), 3u);
    const ListRowCells rule = {"", "", "", "─────────", "─────────", "─────────", "─────────"};
    EXPECT_EQ(list.statistics[0], rule);
    EXPECT_EQ(list.statistics[1], (ListRowCells{"", "", "", "mean", "1.0000e+07", "2.0000e-01", "2.0000e+00"}));
    EXPECT_EQ(list.statistics[2], (ListRowCells{"", "", "", "std.", "8.1650e-01", "8.1650e-02", "8.1650e-01"}));

    EXPECT_EQ(addStatistics(list), StatisticsEnd::alreadyShown);
}

TEST(RegionList, StatisticsWithoutASuccessfulFit)
{
    FitListState list = newFitList(20.0f);
    EXPECT_EQ(addStatistics(list), StatisticsEnd::noSuccessfulFit);
    list.records.resize(2);
    EXPECT_EQ(addStatistics(list), StatisticsEnd::noSuccessfulFit);
    EXPECT_FALSE(list.statisticsShown());
}

TEST(RegionList, ClipboardTextHoldsEveryRecordsTenNumbers)
{
    StFitListRes first = successful(0.006f, 0.2f, 1.5e-3f);
    first.xmin = 0.0f;
    first.xmax = 10.0f;
    first.xave = 5.0f;
    first.alp = 3.651150f;
    EXPECT_EQ(listClipboardText({first, StFitListRes{}}), "1\t0\t10\t5\t3.65115\t0.006\t0.2\t0.0015\t0\t0\t1\r\n"
                                                          "2\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\r\n");
}

}  // namespace
