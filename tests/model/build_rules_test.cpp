#include <gtest/gtest.h>

#include "model/build_rules.h"

using namespace grainex;

TEST(BuildRules, SizeTexts)
{
    EXPECT_EQ(sizeInLatticeUnits(9, 2), "4.5");
    EXPECT_EQ(sizeInLatticeUnits(15, 3.615), "4.1494");
    EXPECT_EQ(sizeFromLatticeUnits("4.5 l.p.", "2"), "9");
    EXPECT_EQ(sizeFromLatticeUnits("6 l.p.", "3.615"), "21.69");
    EXPECT_EQ(sizeFromLatticeUnits("3", "1.1111111"), "3.333333");
    EXPECT_FALSE(sizeFromLatticeUnits("x l.p.", "2"));
    EXPECT_FALSE(sizeFromLatticeUnits("4", "a"));
}

TEST(BuildRules, LatticeWords)
{
    const std::pair<const char*, LatticeChoice> cases[] = {
        {"sc", LatticeChoice::Sc},         {"bcc", LatticeChoice::Bcc}, {"fcc", LatticeChoice::Fcc},
        {"dm", LatticeChoice::ZincBlende}, {"hcp", LatticeChoice::Hcp}, {"rand", LatticeChoice::None},
        {"?", LatticeChoice::None},        {"", LatticeChoice::None},   {"cc", LatticeChoice::None},
    };
    for (const auto& [word, choice] : cases)
        EXPECT_EQ(latticeFromWord(word), choice) << word;
    EXPECT_EQ(latticeFieldLabel(LatticeChoice::Hcp), "Eclp. (Å)");
    EXPECT_EQ(latticeFieldLabel(LatticeChoice::Fcc), "cubic latt. prm.(Å) ");
    EXPECT_EQ(diamCaption(false), "diamond like");
}

TEST(BuildRules, Interlocks)
{
    StructureGroup g;
    g.selectShape(kShapeCylinder);  // cylinder forces hcp
    EXPECT_EQ(g.lattice, LatticeChoice::Hcp);
    EXPECT_FALSE(g.isLatticeEnabled(LatticeChoice::Fcc));
    EXPECT_FALSE(g.shapeEnabled[kShapeCube]);

    g.selectShape(kShapeSphere);
    EXPECT_TRUE(g.isLatticeEnabled(LatticeChoice::Fcc));
    g.selectShape(kShapeCube);  // cube while hcp is selected: zinc blende
    EXPECT_EQ(g.lattice, LatticeChoice::ZincBlende);
    EXPECT_FALSE(g.isLatticeEnabled(LatticeChoice::Hcp));
    EXPECT_FALSE(g.shapeEnabled[kShapeCylinder]);

    g.selectBiatomic();  // only zinc blende and hcp can be biatomic
    EXPECT_TRUE(g.secondElementEnabled);
    EXPECT_EQ(g.lattice, LatticeChoice::ZincBlende);
    EXPECT_FALSE(g.isLatticeEnabled(LatticeChoice::Sc));
    EXPECT_TRUE(g.isLatticeEnabled(LatticeChoice::Hcp));
    g.selectShape(kShapeSphere);
    EXPECT_FALSE(g.isLatticeEnabled(LatticeChoice::Bcc));

    g.selectMonoatomic();
    EXPECT_FALSE(g.secondElementEnabled);
    EXPECT_TRUE(g.isLatticeEnabled(LatticeChoice::Bcc));
    EXPECT_FALSE(g.isLatticeEnabled(LatticeChoice::None));
}

// Whichever cubic lattice follows hcp gives back the cube that hcp took away.
TEST(BuildRules, EveryCubicLatticeAfterHcpOffersTheCube)
{
    for (const LatticeChoice cubic :
         {LatticeChoice::Sc, LatticeChoice::Bcc, LatticeChoice::Fcc, LatticeChoice::ZincBlende}) {
        StructureGroup g;
        g.selectLattice(LatticeChoice::Hcp);
        g.selectShape(kShapeSphere);
        g.selectLattice(cubic);
        EXPECT_EQ(g.shapeEnabled, (std::array<bool, 3>{true, false, true})) << static_cast<int>(cubic);
    }
}
