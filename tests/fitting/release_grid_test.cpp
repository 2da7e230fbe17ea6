/*
 * Drives the release grid without a window, from filling its rows to storing values and flags in a
 * vector of releases indexed by peak. add() comes first, since the other steps work on its rows;
 * update() brings in the values of a fit, and fromCurrentFit() can copy them into the start cells
 * only after that. Scale and position are stored divided by the peak's height and distance, so a
 * zero there is a fault for a released value. Refused calls are checked to leave rows, start
 * values or releases as they were.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "fitting/release_grid.h"

using namespace grainex;

namespace {

// Peak 0 at r = 0 (a histogram file's first row) and peak 2 without pairs.
const PeakTable kTable{{0, 1, 2, 3, 4}, {3, 2, 0, 8, 5}};
// The first two fields are factors on the peak's height and distance, the third is taken as it is:
// peak 3 starts at 8 * 0.1 = 0.8, 3 * 1 = 3 and 0.125.
const ReleaseStartFields kFields{"0.1", "1", "0.125"};

std::vector<PeakRelease> noReleases()
{
    return std::vector<PeakRelease>(kTable.r.size());
}

// A refused add() is recorded as a failure, but the grid is returned all the same, so the calling
// test runs on.
ReleaseGrid gridOf(const char* from, const char* to, const std::vector<PeakRelease>& releases = noReleases())
{
    ReleaseGrid grid;
    std::string error;
    EXPECT_TRUE(grid.add(from, to, kTable, releases, kFields, error)) << error;
    return grid;
}

void expectSameReleases(const std::vector<PeakRelease>& a, const std::vector<PeakRelease>& b)
{
    // This leaves only the helper, not the calling test. It is needed all the same, because the
    // loop would read past the end of a shorter second vector.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t p = 0; p < a.size(); ++p) {
        SCOPED_TRACE("peak " + std::to_string(p));
        EXPECT_EQ(a[p].scale, b[p].scale);
        EXPECT_EQ(a[p].position, b[p].position);
        EXPECT_EQ(a[p].width, b[p].width);
        EXPECT_EQ(a[p].scaleValue, b[p].scaleValue);
        EXPECT_EQ(a[p].positionValue, b[p].positionValue);
        EXPECT_EQ(a[p].widthValue, b[p].widthValue);
    }
}

std::string resultsText(const std::vector<std::vector<double>>& records)
{
    std::ostringstream out;
    writeFitResultsText(out, "success", 7, 1e-4, 0.05, records);
    // The end mark is part of the text here, while the release file tests hand update() a text
    // without it. Both forms have to be accepted.
    out << kPipeResultsEnd;
    return out.str();
}

// With the sphere baseline the last record of a results text, {-10, 9} in these tests, is the
// baseline and not a peak.
const FitShape kGaussSphere{PeakPage::gauss, PeakShape::gaussian, BaselinePage::sphere};

}  // namespace

TEST(ReleaseGrid, ColumnsOfTheGrid)
{
    EXPECT_EQ(onOffColumnFlag(3), ReleaseFlag::scale);
    EXPECT_EQ(onOffColumnFlag(6), ReleaseFlag::position);
    EXPECT_EQ(onOffColumnFlag(9), ReleaseFlag::width);
    // Column 0 is the peak number. Each flag then has a start, a fitted and an on/off cell, which
    // puts on/off at 3, 6 and 9 and the start cells at 1, 4 and 7. Column 10 is past the last one
    // and must give no flag.
    for (const std::size_t column : {0, 1, 2, 4, 5, 7, 8, 10})
        EXPECT_FALSE(onOffColumnFlag(column)) << column;
    for (std::size_t column = 0; column < kReleaseColumns + 1; ++column)
        EXPECT_EQ(editableColumn(column), column == 1 || column == 4 || column == 7) << column;
}

TEST(ReleaseGrid, AddFillsRowsFromTheTableFieldsAndWindowFlags)
{
    auto releases = noReleases();
    // Peak 2 lies within the rows 1 to 3, so its flag has to turn up in the second row.
    releases[2].position = true;
    releases[4].scale = true;  // outside the rows
    const ReleaseGrid grid = gridOf("1", "3", releases);
    ASSERT_EQ(grid.rows().size(), 3u);
    EXPECT_TRUE(grid.okEnabled());
    // Nothing can be copied from a fit before update() has succeeded.
    EXPECT_FALSE(grid.fromCurrentFitEnabled());
    for (std::size_t k = 0; k < 3; ++k) {
        const ReleaseRow& row = grid.rows()[k];
        const std::size_t p = k + 1;
        SCOPED_TRACE(p);
        EXPECT_EQ(row.peak, p);
        EXPECT_EQ(row[ReleaseFlag::scale].start, float2str(kTable.n[p] * 0.1));
        EXPECT_EQ(row[ReleaseFlag::position].start, float2str(kTable.r[p] * 1));
        EXPECT_EQ(row[ReleaseFlag::width].start, "0.125");
        EXPECT_FALSE(row[ReleaseFlag::scale].released);
        EXPECT_EQ(row[ReleaseFlag::position].released, p == 2);
        for (const ReleaseCell& cell : row.cells)
            EXPECT_EQ(cell.fitted, "");
    }
    // Both ends are included, so equal ends give one row.
    const ReleaseGrid single = gridOf("4", "4");
    ASSERT_EQ(single.rows().size(), 1u);
    EXPECT_EQ(single.rows()[0].peak, 4u);
}

TEST(ReleaseGrid, RefusedAddKeepsTheRowsAndDisablesOk)
{
    struct Case {
        const char* from;
        const char* to;
        ReleaseStartFields fields;
        std::string message;
    };
    // The last peak of the table is 4, which makes 5 the first 'to' out of range. The twenty-digit
    // number does not fit into 64 bits and is therefore reported as no integer, not as out of
    // range.
    const Case cases[] = {
        {"3", "2", kFields, " value of 'to' is below 'from'"},
        {"0", "5", kFields, kToOutOfRange},
        {"0", "99999999999999999999", kFields, integerConversionError("99999999999999999999")},
        {"-1", "2", kFields, " value of 'from' is out of range: no peak below 0"},
        {"1.5", "2", kFields, integerConversionError("1.5")},
        {"0", "", kFields, integerConversionError("")},
        {"0", "2", {"x", "1", "0.125"}, conversionError("x")},
        {"0", "2", {"0.1", "nan", "0.125"}, conversionError("nan")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        // The grid is filled first, which enables OK, so finding it disabled afterwards is the
        // work of the refused add(). The rows of peaks 0 and 1 have to survive.
        ReleaseGrid grid = gridOf("0", "1");
        std::string error;
        EXPECT_FALSE(grid.add(c.from, c.to, kTable, noReleases(), c.fields, error));
        EXPECT_EQ(error, c.message);
        EXPECT_FALSE(grid.okEnabled());
        ASSERT_EQ(grid.rows().size(), 2u);
        EXPECT_EQ(grid.rows()[1].peak, 1u);
    }
}

TEST(ReleaseGrid, CellClicksAndHeaderPresses)
{
    ReleaseGrid grid = gridOf("0", "2");
    grid.toggle(1, ReleaseFlag::scale);
    EXPECT_TRUE(grid.rows()[1][ReleaseFlag::scale].released);
    grid.toggle(1, ReleaseFlag::scale);
    EXPECT_FALSE(grid.rows()[1][ReleaseFlag::scale].released);
    grid.toggle(5, ReleaseFlag::scale);  // below the last row: nothing

    grid.setAll(ReleaseFlag::width, true);
    for (const ReleaseRow& row : grid.rows())
        EXPECT_TRUE(row[ReleaseFlag::width].released);
    grid.toggle(0, ReleaseFlag::position);
    grid.setAll(ReleaseFlag::position, false);
    for (const ReleaseRow& row : grid.rows()) {
        EXPECT_FALSE(row[ReleaseFlag::position].released);
        // The scale flags must still be off: setAll() works on one flag, and the toggle below the
        // last row had no effect.
        EXPECT_FALSE(row[ReleaseFlag::scale].released);
    }
}

TEST(ReleaseGrid, OkFreesTheFlaggedValuesRelativeToHeightAndDistance)
{
    ReleaseGrid grid = gridOf("3", "4");
    // Row 0 is peak 3 with height 8, so 1.6 is stored as 1.6 / 8 = 0.2. Peak 4 keeps its start of
    // 5 * 0.1 = 0.5, which is stored as 0.5 / 5 = 0.1.
    grid.setStart(0, ReleaseFlag::scale, "1.6");
    grid.toggle(0, ReleaseFlag::scale);
    grid.toggle(1, ReleaseFlag::position);
    auto releases = noReleases();
    releases[0].width = true;  // outside the rows: kept
    releases[4].scale = true;  // in the rows: replaced by the row's flag
    std::string error;
    ASSERT_TRUE(grid.apply(kTable, releases, error)) << error;

    EXPECT_TRUE(releases[0].width);
    EXPECT_TRUE(releases[3].scale);
    EXPECT_FALSE(releases[3].position);
    EXPECT_DOUBLE_EQ(releases[3].scaleValue, 1.6 / kTable.n[3]);  // scale I / n_3
    EXPECT_DOUBLE_EQ(releases[3].positionValue, 1.0);
    EXPECT_DOUBLE_EQ(releases[3].widthValue, 0.125);
    EXPECT_FALSE(releases[4].scale);
    EXPECT_TRUE(releases[4].position);
    EXPECT_DOUBLE_EQ(releases[4].scaleValue, 0.1);

    // A peak without pairs or at r = 0 that is not released is no fault.
    const ReleaseGrid edges = gridOf("0", "2");
    EXPECT_TRUE(edges.apply(kTable, releases, error)) << error;

    // A table shorter than the releases keeps the releases beyond it.
    std::vector<PeakRelease> longer(8);
    longer[7].scale = true;
    EXPECT_TRUE(grid.apply(kTable, longer, error));
    EXPECT_TRUE(longer[7].scale);
}

TEST(ReleaseGrid, RefusedOkKeepsTheReleases)
{
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        std::size_t row;
        ReleaseFlag flag;
        const char* start;  // typed into the row's cell of the flag; null: as Add gave it
        PeakTable table;
        std::string message;
    };
    // In the third case row 0, peak 1, is valid and the fault sits in row 1. In the last case peak
    // 2 still fits a table of peaks 0 to 2, and peak 3 does not. The rows must therefore all be
    // checked before the first one is stored, or a refusal would leave the releases half changed.
    const Case cases[] = {
        {"released scale of a peak without pairs", "2", "3", 0, ReleaseFlag::scale, nullptr, kTable,
         "ERROR: the released scale of peak 2 divides by its height 0"},
        {"released position at r = 0", "0", "1", 0, ReleaseFlag::position, nullptr, kTable,
         "ERROR: the released a/aₒ of peak 0 divides by its distance r = 0"},
        {"start value not a number", "1", "2", 1, ReleaseFlag::width, "0,5", kTable, conversionError("0,5")},
        {"row past a table filled again", "2", "4", 0, ReleaseFlag::width, nullptr, PeakTable{{1, 2, 3}, {1, 1, 1}},
         "ERROR: row of peak 3 is past the last peak of the table (3 peaks)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReleaseGrid grid = gridOf(c.from, c.to);
        grid.toggle(c.row, c.flag);
        if (c.start)
            grid.setStart(c.row, c.flag, c.start);
        auto releases = noReleases();
        releases[1].scale = true;
        // No row gives 42. If the third case stored peak 1 before it failed, this value would turn
        // into 2 * 0.1 / 2 = 0.1.
        releases[1].scaleValue = 42;
        const auto before = releases;
        std::string error;
        EXPECT_FALSE(grid.apply(c.table, releases, error));
        EXPECT_EQ(error, c.message);
        expectSameReleases(releases, before);
    }
    ReleaseGrid empty;
    auto releases = noReleases();
    std::string error;
    EXPECT_FALSE(empty.apply(kTable, releases, error));
    EXPECT_EQ(error, "ERROR: no rows to apply: press 'Add' first");
}

TEST(ReleaseGrid, UpdateMapsRecordsByPeakThroughTheFitsWindow)
{
    // The fit covered peaks 2 and 3; the grid shows peaks 1 to 4.
    ReleaseGrid grid = gridOf("1", "4");
    // A peak record starts with relative scale, relative position, width, height and distance. The
    // height is taken from the record, not from the table: peak 2 shows 0.5 * 4 = 2 although its
    // height in the table is 0. Its position is 1.01 * 2 = 2.02.
    const std::vector<std::vector<double>> records = {{0.5, 1.01, 0.2, 4, 2, 0}, {0.25, 0.99, 0.3, 8, 3, 0}, {-10, 9}};
    std::string error;
    ASSERT_TRUE(grid.update(resultsText(records), kGaussSphere, PeakWindow{2, 2}, error)) << error;
    EXPECT_TRUE(grid.fromCurrentFitEnabled());
    const auto& rows = grid.rows();
    // Rows 0 and 3 are peaks 1 and 4, which lie outside the window of two peaks from peak 2.
    for (const std::size_t k : {0u, 3u})
        for (const ReleaseCell& cell : rows[k].cells)
            EXPECT_EQ(cell.fitted, "") << "peak " << rows[k].peak;
    EXPECT_EQ(rows[1][ReleaseFlag::scale].fitted, float2str(0.5 * 4));
    EXPECT_EQ(rows[1][ReleaseFlag::position].fitted, float2str(1.01 * 2));
    EXPECT_EQ(rows[1][ReleaseFlag::width].fitted, "0.2");
    EXPECT_EQ(rows[2][ReleaseFlag::scale].fitted, float2str(0.25 * 8));
    EXPECT_EQ(rows[2][ReleaseFlag::position].fitted, float2str(0.99 * 3));

    // A window of more peaks than the text has records fills what it has.
    ReleaseGrid wider = gridOf("1", "4");
    // The window asks for peaks 2 to 4, but the record after the two peaks is the sphere baseline.
    // It must not be read as peak 4.
    ASSERT_TRUE(wider.update(resultsText(records), kGaussSphere, PeakWindow{2, 3}, error)) << error;
    EXPECT_EQ(wider.rows()[2][ReleaseFlag::width].fitted, "0.3");
    for (const ReleaseCell& cell : wider.rows()[3].cells)
        EXPECT_EQ(cell.fitted, "");

    // "From curr. fit": F into I where the fit gave it, values stored, flags kept.
    auto releases = noReleases();
    releases[3].width = true;
    // Unlike apply(), this leaves the flags of the releases alone: the width of peak 3 stays
    // released although its cell in the grid is off. Peak 1 has no fitted values and keeps its
    // start of 2 * 0.1 = 0.2.
    ASSERT_TRUE(grid.fromCurrentFit(kTable, releases, error)) << error;
    EXPECT_EQ(grid.rows()[0][ReleaseFlag::scale].start, float2str(kTable.n[1] * 0.1));
    EXPECT_EQ(grid.rows()[2][ReleaseFlag::width].start, "0.3");
    // Scale F of peak 3 is 0.25 * 8 = 2, and dividing by the table's height 8 gives the relative
    // 0.25 again.
    EXPECT_DOUBLE_EQ(releases[3].scaleValue, 0.25 * 8 / kTable.n[3]);
    EXPECT_DOUBLE_EQ(releases[3].positionValue, 0.99 * 3 / kTable.r[3]);
    EXPECT_DOUBLE_EQ(releases[3].widthValue, 0.3);
    EXPECT_TRUE(releases[3].width);
    EXPECT_FALSE(releases[3].scale);
}

TEST(ReleaseGrid, UpdateOfAFailedOrMalformedFitChangesNothing)
{
    std::ostringstream failed;
    writeFitErrorText(failed, 6, "maximum iterations reached", "5");
    // The first text is well formed but reports a failed fit, the second breaks off before its
    // records. Each has its own message, and neither may enable the copying of fitted values.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {failed.str(), kFitStatusError},
        {"0 success 1", "malformed fit results: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ReleaseGrid grid = gridOf("0", "1");
        std::string error;
        EXPECT_FALSE(grid.update(c.text, kGaussSphere, PeakWindow{0, 2}, error));
        EXPECT_TRUE(error.starts_with(c.message)) << error;
        EXPECT_FALSE(grid.fromCurrentFitEnabled());
        auto releases = noReleases();
        // The button's state is not the only guard: called directly, the copy refuses as well and
        // leaves the start values alone.
        EXPECT_FALSE(grid.fromCurrentFit(kTable, releases, error));
        EXPECT_EQ(grid.rows()[0][ReleaseFlag::scale].start, float2str(kTable.n[0] * 0.1));
    }
}

TEST(ReleaseGrid, FromCurrentFitThatWouldDivideByZeroKeepsTheStartValues)
{
    ReleaseGrid grid = gridOf("2", "2");
    grid.toggle(0, ReleaseFlag::scale);
    std::string error;
    // The update itself succeeds, with scale F 0.5 * 0 = 0 and width F 0.2. The division by the
    // height happens only in the copy that follows.
    ASSERT_TRUE(grid.update(resultsText({{0.5, 1, 0.2, 0, 2, 0}, {-10, 9}}), kGaussSphere, PeakWindow{2, 1}, error));
    auto releases = noReleases();
    EXPECT_FALSE(grid.fromCurrentFit(kTable, releases, error));
    EXPECT_EQ(error, "ERROR: the released scale of peak 2 divides by its height 0");
    // The width could have been copied without any fault, yet it keeps 0.125 instead of 0.2: the
    // copy takes effect for the whole grid or not at all.
    EXPECT_EQ(grid.rows()[0][ReleaseFlag::width].start, "0.125");
}

TEST(ReleaseGrid, IndicatorLightsForAReleasedPeakOfTheRows)
{
    const ReleaseGrid single = gridOf("2", "2");
    auto releases = noReleases();
    EXPECT_FALSE(releaseIndicatorOn(single, releases));
    releases[3].scale = true;  // not a peak of the rows
    EXPECT_FALSE(releaseIndicatorOn(single, releases));
    releases[2].width = true;
    EXPECT_TRUE(releaseIndicatorOn(single, releases));
    // Peak 2 has no entry in a vector of two, so the index has to be checked; a missing entry
    // counts as not released.
    EXPECT_FALSE(releaseIndicatorOn(single, std::vector<PeakRelease>(2)));  // releases shorter than the rows
    EXPECT_FALSE(releaseIndicatorOn(ReleaseGrid{}, releases));
}
