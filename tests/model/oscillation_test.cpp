// Oscillating shells: the formula and manual profiles, the manual table's
// buttons and the hand-over of the bars to the section table.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "common/number_text.h"
#include "model/oscillation.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::RecordingHost;

namespace {

OscFormula formula(std::string amp, std::string atten, std::string n, std::string m, std::string phase,
                   bool linear = false)
{
    return {std::move(amp), std::move(atten), std::move(n), std::move(m), std::move(phase), linear};
}

OscPlot plotted(const OscFormula& f, double radius)
{
    RecordingHost host;
    auto plot = formulaBars(f, radius, host);
    EXPECT_TRUE(plot.has_value()) << (host.errors().empty() ? "" : host.errors().front());
    return plot ? std::move(*plot) : OscPlot{};
}

}  // namespace

// Exactly N·M bars whose edges are k·w in single precision: a running sum
// of w ends R = 10 at 9.999999 (and leaves a sliver of the grain) or adds a
// bar beyond it.
TEST(OscFormula, ExactlyNTimesMBarsCoverTheGrain)
{
    const struct {
        double radius;
        int n, m;
    } cases[] = {{10, 2, 12}, {10, 3, 7}, {10, 1, 10}, {66, 2, 6}, {14.46, 5, 9}, {0.1, 7, 3}};
    for (const auto& c : cases) {
        const OscPlot plot =
            plotted(formula("1", "-0.125", std::to_string(c.n), std::to_string(c.m), "1.570796"), c.radius);
        ASSERT_EQ(plot.bars.size(), static_cast<std::size_t>(c.n * c.m)) << c.radius;
        const float width = static_cast<float>(c.radius) / static_cast<float>(c.n) / static_cast<float>(c.m);
        for (std::size_t k = 0; k < plot.bars.size(); ++k) {
            EXPECT_EQ(plot.bars[k].start, static_cast<float>(k) * width);
            EXPECT_EQ(plot.bars[k].end, static_cast<float>(k + 1) * width);
            EXPECT_EQ(plot.bars[k].colour, kShellColours[k % 6]);
        }
        EXPECT_NEAR(plot.bars.back().end, c.radius, 3e-7 * c.radius);
    }
}

TEST(OscFormula, HeightsOfTheFormula)
{
    // N = 1 makes ω = 0: with φ = 0 nothing oscillates.
    for (const OscBar& bar : plotted(formula("1", "-0.125", "1", "12", "0"), 10).bars)
        EXPECT_EQ(bar.value, 0);
    // "Linear" with A = 1, α = 0: 1 % in every section.
    for (const OscBar& bar : plotted(formula("1", "0", "2", "6", "0", true), 10).bars)
        EXPECT_EQ(bar.value, 1);
    // A·exp(α·x)·sin(ω·x + φ) at the left edge, ω = 2π·(N − 1)/R.
    const OscPlot plot = plotted(formula("2", "-0.5", "3", "4", "0.3"), 12);
    const double omega = 2 * std::numbers::pi * 2 / 12;
    for (const OscBar& bar : plot.bars)
        EXPECT_NEAR(bar.value, 2 * std::exp(-0.5 * bar.start) * std::sin(omega * bar.start + 0.3), 1e-6);
    EXPECT_EQ(plot.memo, (std::vector<std::string>{"===============", "\xE2\x97\x8F Shells: 12",
                                                   "\xE2\x97\x8F osc. length: 4", "\xE2\x97\x8F shell width: 1"}));
}

TEST(OscFormula, Refusals)
{
    const std::string kCounts = "N and M should be whole numbers greater than 0, N\xC2\xB7M at most 100000";
    const std::string kValues = "ERROR. Check the grain radius and the values of the formula";
    const struct {
        OscFormula formula;
        double radius;
        std::string error;
    } cases[] = {
        {formula("one", "0", "2", "6", "0"), 10, conversionError("one")},
        {formula("1", "0", "2.5", "6", "0"), 10, integerConversionError("2.5")},
        {formula("1", "0", "2", "6", "pi"), 10, conversionError("pi")},
        {formula("1", "0", "0", "6", "0"), 10, kCounts},
        {formula("1", "0", "2", "-6", "0"), 10, kCounts},
        {formula("1", "0", "1000", "101", "0"), 10, kCounts},
        {formula("1", "0", "4000000000", "4000000000", "0"), 10, kCounts},
        {formula("1e39", "0", "2", "6", "0"), 10, kValues},
        {formula("1", "0", "2", "6", "0"), 0, kValues},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        EXPECT_FALSE(formulaBars(c.formula, c.radius, host));
        EXPECT_EQ(host.errors(), std::vector<std::string>{c.error});
    }
}

// Quarter waves: Steps bars per row from Xmin to Xmax, the phase in degrees,
// the shift added to every bar and the colours going on from row to row.
TEST(OscManual, BarsOfTheRows)
{
    const OscTable table = {{"1", "1", "0", "4", "4", "-90"}, {"2", "-0.5", "4", "10", "3", "0"}};
    RecordingHost host;
    const auto bars = manualBars(table, "0.25", host);
    ASSERT_TRUE(bars);
    ASSERT_EQ(bars->size(), 7u);
    const double quarter = std::numbers::pi / 2;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR((*bars)[i].start, static_cast<double>(i), 1e-15);
        EXPECT_NEAR((*bars)[i].value, std::sin(quarter * static_cast<double>(i) / 4 + quarter) + 0.25, 1e-15);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const OscBar& bar = (*bars)[4 + i];
        EXPECT_NEAR(bar.start, 4 + 2.0 * static_cast<double>(i), 1e-15);
        EXPECT_NEAR(bar.end, 6 + 2.0 * static_cast<double>(i), 1e-15);
        EXPECT_NEAR(bar.value, -0.5 * std::sin(quarter * static_cast<double>(i) / 3) + 0.25, 1e-15);
        EXPECT_EQ(bar.colour, kShellColours[(4 + i) % 6]);
    }
}

TEST(OscManual, ARowThatMakesNoBarsStopsThePlot)
{
    const OscRow good = {"1", "1", "0", "5", "2", "0"};
    const struct {
        OscRow bad;
        const char* shift;
        std::string error;
    } cases[] = {
        {{"2", "1", "5", "10", "0", "0"}, "0", "Error in row: 2"},
        {{"2", "1", "5", "10", "-1", "0"}, "0", "Error in row: 2"},
        {{"2", "1", "5", "10", "1.5", "0"}, "0", "Error in row: 2"},
        {{"2", "", "5", "10", "2", "0"}, "0", "Error in row: 2"},
        {{"2", "1", "5", "ten", "2", "0"}, "0", "Error in row: 2"},
        {{"2", "1", "5", "10", "99999", "0"}, "0", "Error in row: 2"},  // beyond 100000 bars in all
        {{"2", "1", "5", "10", "2", "0"}, "up", conversionError("up")},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        EXPECT_FALSE(manualBars({good, c.bad}, c.shift, host));
        EXPECT_EQ(host.errors(), std::vector<std::string>{c.error});
    }
}

TEST(OscManual, TableButtons)
{
    OscTable table = initialOscTable();
    EXPECT_EQ(table, (OscTable{{"1", "", "0", "", "1", "0"}}));
    addOscRow(table, 10);
    addOscRow(table, 10);
    EXPECT_EQ(table[1], (OscRow{"2", "", "", "10", "1", "0"}));
    EXPECT_EQ(table[2], (OscRow{"3", "", "", "10", "1", "-90"}));
    table[0].xMax = "3.5";
    oscXmaxEdited(table, 0);
    EXPECT_EQ(table[1].xMin, "3.5");
    oscXmaxEdited(table, 2);  // the last row has no next one
    deleteOscRow(table);
    EXPECT_EQ(table.size(), 2u);
    clearOscTable(table);
    EXPECT_EQ(table.size(), 1u);
    deleteOscRow(table);
    EXPECT_EQ(table.size(), 1u);

    // The default pattern: quarter waves of decreasing amplitude, alternating in sign.
    table.resize(4);
    defaultOscPattern(table, 10);
    const OscTable expected = {{"1", "1", "0", "2.5", "5", "0"},
                               {"2", "-1", "2.5", "5", "5", "90"},
                               {"3", "0.5", "5", "7.5", "5", "180"},
                               {"4", "-0.5", "7.5", "10", "5", "270"}};
    EXPECT_EQ(table, expected);
}

// "OK": one section per bar, x its right end, ε its height.
TEST(OscHandOver, EveryBarBecomesASection)
{
    const std::vector<OscBar> bars = {{0, 2.5, 1.25, 0}, {2.5, 5, -0.5, 0}, {5, 7.5, 0, 0}};
    const ShellTable table = oscillationSections(bars);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].name, "Core");
    EXPECT_EQ(table[1].name, "Shell 1");
    EXPECT_EQ(table[2].name, "Surface");
    EXPECT_EQ(table[1].x, "5");
    EXPECT_EQ(table[1].eps, "-0.5");
    EXPECT_EQ(oscRadiusLine(14.46), "grain radius: 14.46");

    // The formula's profile over the grain converts into a profile of N·M sections.
    StGrainPrm grain;
    grain.radius = 10;
    grain.lattPrm = 3.615;
    const SectionsUpdate update =
        updateSections(oscillationSections(plotted(formula("1", "-0.125", "2", "12", "1.570796"), 10).bars), grain);
    ASSERT_TRUE(update.ok);
    EXPECT_EQ(update.shells.size(), 24u);
    EXPECT_EQ(update.shells.back().r, 10);
}

TEST(OscConfiguration, FormulaFieldsAndFiles)
{
    IniFile ini;
    const OscFormula defaults = readOscFormula(ini);
    EXPECT_EQ(defaults.amp + " " + defaults.atten + " " + defaults.n + " " + defaults.m + " " + defaults.phase,
              "1 -0.125 2 6 1.570796");
    writeOscFormula(ini, formula("2", "0", "3", "8", "0.5"));
    writeOscFiles(ini, {"/data", "/data/p.osm"});
    std::stringstream text;
    ini.write(text);
    EXPECT_EQ(text.str(), "[oscshell]\r\namp=2\r\natten=0\r\nN=3\r\nM=8\r\nphase=0.5\r\n[modpos]\r\ndatadir=/data\r\n"
                          "lastFile=/data/p.osm\r\n");
    const OscFiles files = readOscFiles(ini, "/home");
    EXPECT_EQ(files.lastFile, "/data/p.osm");
    EXPECT_EQ(readOscFiles(IniFile(), "/home").dataDir, "/home");
}
