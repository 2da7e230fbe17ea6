// The strain profile: its radial map, its text forms and the section table
// of the position-modification dialog.
#include <gtest/gtest.h>

#include <cmath>

#include "model/shells.h"
#include "model/shells_table.h"

using namespace grainex;

namespace {

StGrainPrm grain(double radius, double a, std::int32_t shape = kShapeSphere)
{
    StGrainPrm prm;
    prm.radius = radius;
    prm.lattPrm = a;
    prm.shape = shape;
    return prm;
}

ShellList profile(const ShellTable& table, const StGrainPrm& prm)
{
    const SectionsUpdate update = updateSections(table, prm);
    EXPECT_TRUE(update.ok) << update.memo;
    return update.shells;
}

}  // namespace

// Core to 5 Å stretched by 1 %, the shell to 10 Å compressed by 0.5 %; the
// map is continuous at the boundaries, the centre stays and atoms beyond
// the profile stay in place.
TEST(RadialMap, StretchesEachSectionByItsStrain)
{
    const ShellList shells = profile(tableFromSections({{"5", "1"}, {"10", "-0.5"}}), grain(12, 3.615));
    const funcGeneric0 map(shells);
    const struct {
        double r, mapped;
    } cases[] = {{0, 0},  {2, 2.02}, {5, 5.05}, {7, 5.05 + 2 * 0.995}, {10, 5.05 + 5 * 0.995}, {10.0000001, 10.0000001},
                 {12, 12}};
    for (const auto& c : cases)
        EXPECT_NEAR(map(c.r), c.mapped, 1e-12) << c.r;
}

// All ε = 0: every r, on a boundary or not, maps exactly to itself, also for
// sections whose radii are not exactly representable.
TEST(RadialMap, NoStrainIsTheIdentityToTheLastBit)
{
    const StGrainPrm prm = grain(14.46, 3.615);
    const ShellList shells = profile(defaultShellTable(7, prm), prm);
    const funcGeneric0 map(shells);
    for (double r = 0; r <= 15; r += 0.0137)
        EXPECT_EQ(map(r), r) << r;
    for (const StShellsPrm& shell : shells)
        EXPECT_EQ(map(shell.r), shell.r);
}

TEST(ShellsText, ListsEverySection)
{
    EXPECT_EQ(shellsText({}), "** List of shells is empty");
    const ShellList shells = profile(tableFromSections({{"5", "1"}, {"7.5", "0"}, {"10", "-0.5"}}), grain(10, 4));
    EXPECT_EQ(shellsText(shells), "** List of shells: \r\n Core \tr=5.000, eps=1.000%\r\n Shell 1 \tr=7.500, "
                                  "eps=0.000%\r\n Surface \tr=10.000, eps=-0.500%");
    // 12.5 % of the sphere's volume; a′ = 4.04 Å.
    EXPECT_EQ(shellRowText(shells[0]), "\tCore \t5.000 \t12.500 \t0.990 \t1.000 \t4.040 \t0.000");
}

TEST(ShellsTable, DefaultLayoutDividesTheRadiusEvenly)
{
    const ShellTable sphere = defaultShellTable(4, grain(10, 3.615));
    const ShellTable expected = {{"Core", "2.5", "1.5625", "1", "0", "3.615"},
                                 {"Shell 1", "5", "10.9375", "1", "0", "3.615"},
                                 {"Shell 2", "7.5", "29.6875", "1", "0", "3.615"},
                                 {"Surface", "10", "57.8125", "1", "0", "3.615"}};
    EXPECT_EQ(sphere, expected);
    // A cylinder's volumes are those of the cross-section.
    const ShellTable cylinder = defaultShellTable(2, grain(10, 3.615, kShapeCylinder));
    EXPECT_EQ(cylinder[0].relVol, "25");
    EXPECT_EQ(cylinder[1].relVol, "75");
    // One section is the core alone; the last x is R itself.
    const ShellTable one = defaultShellTable(1, grain(14.46, 3.615));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].name, "Core");
    EXPECT_EQ(one[0].x, "14.46");
    EXPECT_EQ(defaultShellTable(3, grain(14.46, 3.615))[2].x, "14.46");
    // The lattice parameter of an hcp build (a·√2) shows its 7 digits.
    EXPECT_EQ(defaultShellTable(1, grain(10, 2.5527 * std::sqrt(2.0)))[0].lattMod, "3.610063");
}

TEST(ShellsTable, ButtonsChangeTheCountOfSections)
{
    const struct {
        TableEdit edit;
        std::size_t before, after;
    } cases[] = {
        {TableEdit::AddOne, 1, 2},    {TableEdit::AddThree, 2, 5}, {TableEdit::DeleteOne, 3, 2},
        {TableEdit::DeleteOne, 1, 1}, {TableEdit::Clear, 6, 1},    {TableEdit::Clear, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sectionCountAfter(c.edit, c.before), c.after) << c.before;
}

// The conversion writes %V, ρ/ρ' and a′ back, and refuses what makes no
// profile; a "-" in x is emptied, a text that is not a number is also a
// conversion error.
TEST(ShellsTable, ConversionOfTheTable)
{
    const StGrainPrm prm = grain(10, 4);
    const SectionsUpdate good = updateSections(tableFromSections({{"5", "1"}, {"10", "-2"}}), prm);
    ASSERT_TRUE(good.ok);
    EXPECT_EQ(good.table[0], (ShellRow{"Core", "5", "12.5", "0.990099", "1", "4.04"}));
    EXPECT_EQ(good.table[1], (ShellRow{"Surface", "10", "87.5", "1.020408", "-2", "3.92"}));
    ASSERT_EQ(good.shells.size(), 2u);
    EXPECT_EQ(good.shells[1].rIn, 5);
    EXPECT_EQ(good.memo, shellsText(good.shells) + "\r\n");

    const struct {
        std::vector<SectionTexts> sections;
        const char* error;   // the conversion error's text, or nullptr
        const char* firstX;  // x of the first row afterwards
    } refused[] = {
        {{{"", "1"}}, nullptr, ""},
        {{{"-", "1"}}, nullptr, ""},
        {{{"5", "1"}, {"five", "1"}}, "five", "5"},
        {{{"5", "-"}}, nullptr, "5"},
        {{{"5", "1 %"}}, nullptr, "5"},
        {{{"5", "1"}, {"5", "1"}}, nullptr, "5"},  // not increasing
        {{{"5", "1"}, {"4", "1"}}, nullptr, "5"},
        {{{"0", "1"}}, nullptr, "0"},  // the first section ends at the centre
        {{{"-1", "1"}}, nullptr, "-1"},
        {{}, nullptr, nullptr},
    };
    for (const auto& c : refused) {
        const SectionsUpdate update = updateSections(tableFromSections(c.sections), prm);
        EXPECT_FALSE(update.ok);
        EXPECT_TRUE(update.shells.empty());
        EXPECT_EQ(update.memo, "update failure");
        EXPECT_EQ(update.error.has_value(), c.error != nullptr);
        if (c.firstX) {
            EXPECT_EQ(update.table.at(0).x, c.firstX);
        }
    }
}
