#include <gtest/gtest.h>

#include "app/file_commands.h"

using namespace grainex;

TEST(FileCommands, FiltersBecomeNameFilters)
{
    const struct {
        std::string_view pairs;
        std::vector<std::string> filters;
    } cases[] = {
        {kNodesOpenFilter,
         {"Node positions (*.ndl)", "XYZ files (*.xyz)", "Hcp files (*.hcp)", "Poly files (*.poly)", "Poly files (*)",
          "Before/after node positions (*.bap)"}},
        {kHistOpenFilter,
         {"Histogram files (*.his)", "Histogram files (*.lhs)", "Histogram files (*.hsm)",
          "Binary histogram files (*.bhs)"}},
        // The description's parenthesis gives way to the patterns it is paired with.
        {"Files(*.*)|*.*|", {"Files (*)"}},
        {"Data (*.dat)|*.dat;*.DAT|Any|*|", {"Data (*.dat *.DAT)", "Any (*)"}},
        {"|*.txt|", {"*.txt"}},
        // Without patterns, or without the closing "|" of the last pair.
        {"Files (*.*)||", {}},
        {"Text (*.txt)|*.txt", {"Text (*.txt)"}},
        {"", {}},
        {"only a description", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameFilters(c.pairs), c.filters) << c.pairs;
}

// The shape, then one or two kinds of atoms, then the lattice of the
// structure name; a shape value that names none leaves the shape chosen.
// What is chosen can be chosen: an hcp cylinder's header, whose name gives
// the zinc-blende generator, keeps the cylinder with "hcp P".
TEST(FileCommands, AHeaderSelectsItsStructureChoices)
{
    const struct {
        std::int32_t shape;
        bool biatomic;
        HeaderGenerator generator;
        int shapeAfter;
        LatticeChoice latticeAfter;
    } cases[] = {
        {kShapeSphere, false, HeaderGenerator::Fcc, kShapeSphere, LatticeChoice::Fcc},
        {kShapeCube, false, HeaderGenerator::Sc, kShapeCube, LatticeChoice::Sc},
        {-1, false, HeaderGenerator::Bcc, kShapeCube, LatticeChoice::Bcc},
        {kShapeSphere, true, HeaderGenerator::ZincBlende, kShapeSphere, LatticeChoice::ZincBlende},
        {kShapeCylinder, false, HeaderGenerator::ZincBlende, kShapeCylinder, LatticeChoice::Hcp},
        {kShapeCylinder, true, HeaderGenerator::ZincBlende, kShapeCylinder, LatticeChoice::Hcp},
    };
    for (const auto& c : cases) {
        StructureGroup group;
        group.selectShape(kShapeCube);
        HeaderRead header;
        header.shape = c.shape;
        header.biatomic = c.biatomic;
        header.generator = c.generator;
        selectHeaderChoices(header, group);
        EXPECT_EQ(group.shape, c.shapeAfter) << c.shape;
        EXPECT_EQ(group.lattice, c.latticeAfter) << c.shape;
        EXPECT_EQ(group.biatomic, c.biatomic);
        EXPECT_EQ(group.secondElementEnabled, c.biatomic);
        EXPECT_TRUE(group.isLatticeEnabled(group.lattice)) << c.shape;
        EXPECT_TRUE(group.shapeEnabled.at(static_cast<std::size_t>(group.shape))) << c.shape;
    }
}
