/*
 * Checks the two sources of start values for the fitting pages: a reset, which derives them from a
 * model or the table of distances, and the results of a fit. Fields are filled with marker texts
 * beforehand, so each check can tell a field that was set from one that was left alone. Fit
 * results pass through resultFunctions() first, because the shape decides which record is a peak
 * and which is the baseline. Peaks and baseline are taken separately, so one can succeed where the
 * other has nothing to give.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fitting/start_values.h"

using namespace grainex;
using V = std::vector<double>;

namespace {

PeakPageFields typedFields()
{
    PeakPageFields fields;
    // Both pages get the marker, since resetting or updating one page can be wrong by touching the
    // other.
    for (auto* page : {&fields.polyGauss, &fields.gauss})
        for (ParamField& field : *page)
            field.text = "typed";
    return fields;
}

std::string text(const PageFields& page, int letter)
{
    // A letter is the position of a parameter on the page, with a at 0.
    return page[static_cast<std::size_t>(letter)].text;
}

TEST(ResetStartValues, PolyGaussPageSizedByTheRadius)
{
    const V table = {1, 2, 8};
    // The three computed values depend on the half diameter R alone. The expected numbers agree
    // with 250 / R^2, -1500 / R^3 and 15.625 / R^5: R = 10 gives 2.5, -1.5 and 1.5625E-04, while
    // the table's 8 / 2 = 4 gives 15.625, -23.4375 and 0.015259.
    const struct {
        const char* name;
        ResetModel model;
        const char *g, *h, *p2, *halfD;
    } cases[] = {
        {"grain radius", {10, 20, table}, "2.5000E+00", "-1.5000E+00", "1.5625E-04", "1.0000E+01"},
        {"no model: half the table's largest distance",
         {0, 0, table},
         "1.5625E+01",
         "-2.3438E+01",
         "1.5259E-02",
         "4.0000E+00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PeakPageFields fields = typedFields();
        std::string message;
        ASSERT_TRUE(resetPeakFields(PeakPage::polyGauss, c.model, fields, message));
        const PageFields& rdh = fields.polyGauss;
        EXPECT_EQ(text(rdh, prm::g), c.g);
        EXPECT_EQ(text(rdh, prm::h), c.h);
        EXPECT_EQ(text(rdh, prm::j), c.p2);
        EXPECT_EQ(text(rdh, prm::n), c.halfD);
        const std::vector<std::pair<int, const char*>> fixed = {
            {prm::a, "0.1"}, {prm::b, "1"}, {prm::c, "0.125"}, {prm::f, "0"}, {prm::i, "0"}};
        for (const auto& [letter, value] : fixed)
            EXPECT_EQ(text(rdh, letter), value) << letter;
        // The reset does not cover the whole page: this parameter keeps what was typed.
        EXPECT_EQ(text(rdh, prm::k), "typed");
        // Resetting this page also sets the first three values of the Gauss page, and there a
        // becomes 1e3, not the 1 that the Gauss page's own reset gives.
        EXPECT_EQ(text(fields.gauss, prm::a), "1e3");
        EXPECT_EQ(text(fields.gauss, prm::b), "1");
        EXPECT_EQ(text(fields.gauss, prm::c), "0.0625");
    }
}

TEST(ResetStartValues, GaussPageCentresTheWidthTermOnHalfTheLargestDistance)
{
    const V table = {1, 2, 8};
    const struct {
        const char* name;
        ResetModel model;
        const char* j;
    } cases[] = {{"model", {10, 20, table}, "10"}, {"no model", {0, 0, table}, "4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PeakPageFields fields = typedFields();
        std::string message;
        ASSERT_TRUE(resetPeakFields(PeakPage::gauss, c.model, fields, message));
        const PageFields& gauss = fields.gauss;
        EXPECT_EQ(text(gauss, prm::j), c.j);
        for (const int letter : {prm::f, prm::g, prm::h, prm::i})
            EXPECT_EQ(text(gauss, letter), "0") << letter;
        EXPECT_EQ(text(gauss, prm::a), "1");
        EXPECT_EQ(text(gauss, prm::b), "1");
        EXPECT_EQ(text(gauss, prm::c), "0.0625");
        // The effect runs one way only: resetting the Gauss page leaves the other page alone.
        EXPECT_EQ(text(fields.polyGauss, prm::a), "typed");
    }
}

TEST(ResetStartValues, DataRangeIsTwiceTheRadius)
{
    const V table = {1, 2, 8};
    std::string from = "5", to = "6", message;
    ASSERT_TRUE(resetDataRange({10, 20, table}, from, to, message));
    EXPECT_EQ(from, "0");
    EXPECT_EQ(to, "20");
    // Without a model the range ends at the table's largest distance, 8, and the 20 of the call
    // before is overwritten.
    ASSERT_TRUE(resetDataRange({0, 0, table}, from, to, message));
    EXPECT_EQ(to, "8");
}

TEST(ResetStartValues, WithoutModelOrTableNothingChanges)
{
    PeakPageFields fields = typedFields();
    std::string from = "5", to = "6", message;
    EXPECT_FALSE(resetPeakFields(PeakPage::polyGauss, {}, fields, message));
    EXPECT_EQ(message, kNoResetSize);
    // A successful reset of the other page would have put "1" here, so the refusal has to come
    // before either page is written.
    EXPECT_EQ(text(fields.gauss, prm::b), "typed");
    EXPECT_FALSE(resetDataRange({}, from, to, message));
    EXPECT_EQ(to, "6");
}

// Numbers the records from 0 and turns them into the function list that the code under test takes,
// by the same shape that is later passed along with it.
FunctionList fitted(const FitShape& shape, std::vector<V> records)
{
    FitResults results;
    for (std::size_t r = 0; r < records.size(); ++r)
        results.records.push_back({static_cast<long long>(r), records[r]});
    return resultFunctions(results, shape);
}

// Gives 1.5, 2.5 and so on up to n + 0.5, so a value tells its own position: the parameter at
// position k holds k + 1.5.
V counting(int n)
{
    V values;
    for (int k = 1; k <= n; ++k)
        values.push_back(k + 0.5);
    return values;
}

TEST(FromCurrentFit, PeakValuesGoToThePageTheFitRanOn)
{
    const FitShape rdh{PeakPage::polyGauss, PeakShape::gaussian, BaselinePage::sphere};
    PeakPageFields fields = typedFields();
    std::string message;
    ASSERT_TRUE(peaksFromFit(fitted(rdh, {counting(14), counting(14), {-10, 9}}), rdh, fields, message));
    for (const int letter : {prm::a, prm::b, prm::c, prm::f, prm::g, prm::h, prm::i, prm::n})
        EXPECT_EQ(text(fields.polyGauss, letter), std::to_string(letter + 1) + ".5") << letter;
    // The fourth value of a record belongs to the single peak, as its height does in the release
    // grid, so it has no place among the page's common start values.
    EXPECT_EQ(text(fields.polyGauss, prm::d), "typed");
    EXPECT_EQ(text(fields.gauss, prm::a), "typed");

    const FitShape gauss{PeakPage::gauss, PeakShape::gaussian, BaselinePage::off};
    fields = typedFields();
    // Only six values come with a Gauss peak, so f, with 6.5, is the last one that can be taken.
    ASSERT_TRUE(peaksFromFit(fitted(gauss, {counting(6)}), gauss, fields, message));
    EXPECT_EQ(text(fields.gauss, prm::f), "6.5");
    EXPECT_EQ(text(fields.gauss, prm::e), "typed");
    EXPECT_EQ(text(fields.polyGauss, prm::a), "typed");
}

TEST(FromCurrentFit, BaselineOnlyFitGivesNoPeakValues)
{
    const FitShape rdh{PeakPage::polyGauss, PeakShape::gaussian, BaselinePage::sphere};
    PeakPageFields fields = typedFields();
    std::string message;
    // The shape has a sphere baseline, so the only record is taken for that and no peak is left to
    // read.
    EXPECT_FALSE(peaksFromFit(fitted(rdh, {{-10, 9}}), rdh, fields, message));
    EXPECT_EQ(text(fields.polyGauss, prm::a), "typed");
    EXPECT_FALSE(message.empty());
}

TEST(FromCurrentFit, BaselineValuesByTheFitsBaseline)
{
    // The baseline kind picks the fields that are filled: a sphere gives slope and half diameter
    // from its two values, Poly 7 gives its slope from the first of fourteen. The texts s, h and p
    // mark fields that must stay as they are.
    const struct {
        const char* name;
        BaselinePage baseline;
        std::vector<V> records;
        bool taken;
        const char *sphereSlope, *sphereHalfD, *polySlope;
    } cases[] = {
        {"sphere", BaselinePage::sphere, {counting(14), {-12.5, 8.25}}, true, "-12.5", "8.25", "p"},
        {"poly 7", BaselinePage::poly7, {counting(14), counting(14)}, true, "s", "h", "1.5"},
        {"no baseline", BaselinePage::off, {counting(14)}, false, "s", "h", "p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FitShape shape{PeakPage::polyGauss, PeakShape::gaussian, c.baseline};
        SphereBaselineFields sphere{"s", true, "h", true};
        Poly7BaselineFields poly7{"p", true};
        std::string message;
        EXPECT_EQ(baselineFromFit(fitted(shape, c.records), shape, sphere, poly7, message), c.taken);
        EXPECT_EQ(sphere.slope, c.sphereSlope);
        EXPECT_EQ(sphere.halfDiameter, c.sphereHalfD);
        EXPECT_EQ(poly7.slope, c.polySlope);
    }
}

// After a fit that left only its baseline the peaks keep their values, and
// the baseline is still taken.
TEST(FromCurrentFit, UpdateAfterFittingTakesWhatTheFitGave)
{
    const FitShape shape{PeakPage::polyGauss, PeakShape::gaussian, BaselinePage::sphere};
    PeakPageFields fields = typedFields();
    SphereBaselineFields sphere{"s", true, "h", true};
    Poly7BaselineFields poly7{"p", true};
    std::string message;
    // False here means that no peak values were taken, not that nothing changed: the sphere fields
    // have been written already.
    EXPECT_FALSE(updateStartValues(fitted(shape, {{-12.5, 8.25}}), shape, fields, sphere, poly7, message));
    EXPECT_EQ(text(fields.polyGauss, prm::a), "typed");
    EXPECT_EQ(sphere.slope, "-12.5");
    EXPECT_TRUE(updateStartValues(fitted(shape, {counting(14), {-1, 2}}), shape, fields, sphere, poly7, message));
    EXPECT_EQ(text(fields.polyGauss, prm::a), "1.5");
    EXPECT_EQ(sphere.halfDiameter, "2");
}

}  // namespace
