// The decisions of the position-modification dialog and its slider strip.
#include <gtest/gtest.h>

#include "model/modpos_rules.h"
#include "model/shells_panel.h"
#include "support/grains.h"

using namespace grainex;
using grainex::testing::builtModel;

namespace {
// The lattice parameter of 4 keeps the strained values short: ε = -1 % gives 3.96 and ε = -2 %
// gives 3.92.
StGrainPrm grain(double radius)
{
    StGrainPrm prm;
    prm.radius = radius;
    prm.lattPrm = 4;
    return prm;
}
}  // namespace

TEST(ModposRules, EnabledControls)
{
    EXPECT_TRUE(modifyEnabled(builtModel({.radius = "6"})));
    EXPECT_FALSE(modifyEnabled(builtModel({.radius = "6", .shape = kShapeCube})));
    EXPECT_FALSE(modifyEnabled(GrainModel()));
    // Only the first argument true with the second false enables the control. Editing that sigma
    // by hand then turns the temperature into "-", since the value no longer follows from one.
    EXPECT_TRUE(sublatticeSigmaEnabled(true, false));
    EXPECT_FALSE(sublatticeSigmaEnabled(true, true));
    EXPECT_FALSE(sublatticeSigmaEnabled(false, false));
    StVibPrm vib;
    sublatticeSigmaEdited(vib);
    EXPECT_EQ(vib.temperature, "-");
}

// Without a profile the dialog opens on one section over the whole grain;
// with one, on its sections, each slider at x ÷ R.
TEST(ModposRules, SeedField)
{
    // The field pairs validity with an optional value: empty text is valid but has no value, while
    // "0" is a value of its own. Digits alone are accepted, so a sign, a leading blank, a trailing
    // letter or an exponent makes it invalid, as does a number above 64 bits.
    const struct {
        const char* text;
        SeedField field;
    } cases[] = {
        {"", {true, std::nullopt}},
        {"0", {true, 0}},
        {"18446744073709551615", {true, 18446744073709551615ULL}},
        {"18446744073709551616", {false, std::nullopt}},  // one past 2^64 - 1
        {"-1", {false, std::nullopt}},
        {" 7", {false, std::nullopt}},
        {"7x", {false, std::nullopt}},
        {"1e3", {false, std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readSeedField(c.text), c.field) << c.text;
}

TEST(ModposRules, Opening)
{
    const ModposOpening fresh = modposOpening({}, grain(12));
    EXPECT_EQ(fresh.table, defaultShellTable(1, grain(12)));
    EXPECT_EQ(fresh.sliderFractions, std::vector<double>{1.0});
    EXPECT_EQ(fresh.sliderLabels, std::vector<std::string>{"r=12, 100%"});

    // The second row can be worked out by hand. The shell from 3 to 12 holds (12³ - 3³) / 12³ =
    // 1701 / 1728 = 98.4375 % of the volume, 1.010101 is 1 / 0.99, and 3.96 is 4 · 0.99. The first
    // slider stands at 3 / 12 = 0.25.
    const ShellList shells = updateSections(tableFromSections({{"3", "1"}, {"12", "-1"}}), grain(12)).shells;
    const ModposOpening again = modposOpening(shells, grain(12));
    EXPECT_EQ(again.table, shellsToStrGrid(shells));
    EXPECT_EQ(again.table[1], (ShellRow{"Surface", "12", "98.4375", "1.010101", "-1", "3.96"}));
    EXPECT_EQ(again.sliderFractions, (std::vector<double>{0.25, 1.0}));
    EXPECT_EQ(again.sliderLabels, (std::vector<std::string>{"r=3, 25%", "r=12, 100%"}));
}

// A slider dragged to a third of a 300-pixel strip over R = 10 Å; x in
// single precision.
TEST(ModposRules, SliderShiftAndFeps)
{
    // 100 / 300 · 10 gives 3.333333, and the percentage is rounded to a whole number. A label made
    // from the radius text alone has no percentage.
    const SliderShift shift = shellShift(100, 300, 10);
    EXPECT_EQ(shift.x, "3.333333");
    EXPECT_EQ(shift.label, "r=3.333333, 33%");
    EXPECT_EQ(sliderLabel("4.5"), "r=4.5");

    ShellTable table = tableFromSections({{"3", "1"}, {"6", "0.5"}, {"10", "0"}});
    const FepsEditor editor = fepsEditor(table, 1);
    EXPECT_EQ(editor.caption, "Feps");
    EXPECT_EQ(editor.label, "eps ");
    EXPECT_EQ(editor.value, "0.5");
    EXPECT_EQ(editor.colour, kShellColours[1]);
    // Rows count from 0, so this edits the middle section. The derived cells are recalculated with
    // it: 4 · 0.98 = 3.92.
    const SectionsUpdate update = applyFeps(table, 1, "-2", grain(10));
    ASSERT_TRUE(update.ok);
    EXPECT_EQ(update.shells[1].eps, -2);
    EXPECT_EQ(update.table[1].lattMod, "3.92");
}

TEST(ModposRules, EpsCurveMirrorsEachSection)
{
    // Each section yields two neighbouring bars: start to end, then its mirror from -end to
    // -start. The height is 1 + ε / 100, so -2 % gives 0.98. Heights are compared to within
    // rounding, bounds exactly.
    const ShellList shells =
        updateSections(tableFromSections({{"3", "1"}, {"6", "0"}, {"10", "-2"}}), grain(10)).shells;
    const std::vector<EpsCurveBar> bars = epsCurve(shells);
    ASSERT_EQ(bars.size(), 6u);
    const struct {
        double start, end, height;
        std::uint32_t colour;
        const char* title;
    } expected[] = {
        {0, 3, 1.01, 0x008000, "Core"},   {-3, 0, 1.01, 0x008000, "Core"},    {3, 6, 1, 0x646464, "Shell 1"},
        {-6, -3, 1, 0x646464, "Shell 1"}, {6, 10, 0.98, 0x0000FF, "Surface"}, {-10, -6, 0.98, 0x0000FF, "Surface"},
    };
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].start, expected[i].start) << i;
        EXPECT_EQ(bars[i].end, expected[i].end) << i;
        EXPECT_DOUBLE_EQ(bars[i].height, expected[i].height) << i;
        EXPECT_EQ(bars[i].colour, expected[i].colour) << i;
        EXPECT_EQ(bars[i].title, expected[i].title) << i;
    }
}

TEST(ShellsPanel, SlidersSpreadAndScale)
{
    // Four sliders on a strip of 400 stand 400 / 4 = 100 apart, the last one on the right edge.
    // Resizing the strip to 200 halves the centres. For given sections the centre is x / R ·
    // width: 2.5 / 10 · 400 = 100. A band reaches from the previous slider to its own.
    EXPECT_EQ(evenSliderCentres(4, 400), (std::vector<double>{100, 200, 300, 400}));
    EXPECT_EQ(rescaledCentres({100, 300}, 400, 200), (std::vector<double>{50, 150}));
    const ShellList shells = updateSections(tableFromSections({{"2.5", "1"}, {"10", "0"}}), grain(10)).shells;
    EXPECT_EQ(sliderCentresFor(shells, 10, 400), (std::vector<double>{100, 400}));
    const std::vector<SectionBand> bands = sectionBands({100, 250, 400});
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[1].left, 100);
    EXPECT_EQ(bands[1].right, 250);
    EXPECT_EQ(bands[2].colour, kShellColours[2]);
}

// A slider stays between its neighbours (the strip's edges for the first
// and the last), so that the radii stay increasing.
TEST(ShellsPanel, SlidersCannotPassTheirNeighbours)
{
    const std::vector<double> centres = {100, 200, 400};
    // The neighbours' positions are excluded: slider 0 may go to 199 but not to 200. The left edge
    // is excluded too, as a radius of 0 would leave an empty section, but the last slider may
    // stand on the right edge at 400. An index past the last slider is refused.
    const struct {
        std::size_t slider;
        double centre;
        bool allowed;
    } cases[] = {
        {0, 50, true},   {0, 0, false},  {0, 200, false}, {0, 199, true},  {1, 100, false}, {1, 150, true},
        {1, 400, false}, {2, 400, true}, {2, 401, false}, {2, 200, false}, {3, 100, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sliderMoveAllowed(centres, c.slider, c.centre, 400), c.allowed) << c.slider << " to " << c.centre;
}

// A double click on a band opens the section whose slider is next to the
// right; right of the last slider there is nothing to edit.
TEST(ShellsPanel, DoubleClickFindsTheSection)
{
    const std::vector<double> centres = {100, 200, 300};
    // The section is the first one whose slider lies strictly right of x. A click exactly on a
    // slider therefore opens the next section: 100 gives 1, and 300, on the last slider, gives
    // none.
    const struct {
        double x;
        std::optional<std::size_t> section;
    } cases[] = {{0, 0}, {99, 0}, {100, 1}, {250, 2}, {299.5, 2}, {300, std::nullopt}, {390, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(sectionAtPoint(centres, c.x), c.section) << c.x;
}
