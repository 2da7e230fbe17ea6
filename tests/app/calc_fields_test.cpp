#include <gtest/gtest.h>

#include "app/calc_fields.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::RecordingHost;

namespace {
PatternFields agPattern()
{
    PatternFields f;
    f.lambda = "0.561";
    f.anode = "Ag";
    f.start = "5";
    f.stop = " 150";
    f.step = "0.05";
    f.ampA = "1";
    f.ampB = "0.5";
    return f;
}
}  // namespace

TEST(CalcFields, PatternFieldsBecomeItsSettings)
{
    RecordingHost host;
    PatternFields f = agPattern();
    f.extrapolate = true;
    const auto plain = patternSettingsFromFields(f, host);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->prm.lambda, 0.561);
    EXPECT_EQ(plain->prm.anode, "Ag");
    EXPECT_EQ(plain->prm.stop, 150);
    EXPECT_TRUE(plain->prm.extrapolate);
    EXPECT_FALSE(plain->prm.sWithSf);
    EXPECT_FALSE(plain->tds) << "without the TDS check box the amplitudes are not read";

    f.tds = true;
    EXPECT_EQ(patternSettingsFromFields(f, host)->tds->ampB, 0.5);
    f.ampB = "";
    const auto alone = patternSettingsFromFields(f, host);
    EXPECT_EQ(alone->tds->ampA, 1);
    EXPECT_FALSE(alone->tds->ampB) << "an empty amplitude B damps with A alone";
    EXPECT_TRUE(host.errors().empty());
}

TEST(CalcFields, ATextThatIsNotANumberStopsWithTheConversionError)
{
    const auto refused = [](auto change) {
        RecordingHost host;
        PatternFields f = agPattern();
        f.tds = true;
        change(f);
        const bool accepted = patternSettingsFromFields(f, host).has_value();
        return !accepted && host.errors().size() == 1 ? host.errors()[0] : std::string("accepted");
    };
    EXPECT_EQ(refused([](PatternFields& f) { f.lambda = "0,561"; }), "'0,561' is not a valid floating point value");
    EXPECT_EQ(refused([](PatternFields& f) { f.step = ""; }), "'' is not a valid floating point value");
    EXPECT_EQ(refused([](PatternFields& f) { f.ampB = "x"; }), "'x' is not a valid floating point value");

    RecordingHost host;
    EXPECT_FALSE(pdhSettingsFromFields("1/16", true, host));
    EXPECT_FALSE(grSettingsFromFields({"0", "30 A", "0.01", true}, host));
    EXPECT_EQ(host.errors().size(), 2u);
}

TEST(CalcFields, HistogramAndGrFields)
{
    RecordingHost host;
    const auto pdh = pdhSettingsFromFields("0.0078125", false, host);
    EXPECT_EQ(pdh->binWidth, 0.0078125);
    EXPECT_FALSE(pdh->oneBinMode);
    const auto gr = grSettingsFromFields({"1", "29.5", "0.02", false}, host);
    EXPECT_EQ(gr->start, 1);
    EXPECT_EQ(gr->stop, 29.5);
    EXPECT_EQ(gr->step, 0.02);
    EXPECT_FALSE(gr->lorch);
}

// Before any pattern the descriptions show the radiation of the panel; once
// there is one, the parameters it was made with, whatever the panel says now.
TEST(CalcFields, DescribedDiffractionParameters)
{
    PatternFields f = agPattern();
    f.anode = "Mo";
    f.lambda = "0.7136";
    StDiffPattern pattern;
    const StDiffPrm panel = describedDiffPrm(pattern, f);
    EXPECT_EQ(panel.anode, "Mo");
    EXPECT_EQ(panel.lambda, 0.7136);
    f.lambda = "0.71x";
    EXPECT_EQ(describedDiffPrm(pattern, f).lambda, 0) << "a wavelength being typed";

    RecordingHost host;
    ASSERT_TRUE(pattern.allocMem(2, host));
    pattern.prm = {1.5444, "Cu", 5, 150, 0.05, false, false, ""};
    const StDiffPrm made = describedDiffPrm(pattern, f);
    EXPECT_EQ(made.anode, "Cu");
    EXPECT_EQ(made.lambda, 1.5444);
}
