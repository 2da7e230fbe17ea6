#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/generators.h"

using namespace grainex;

namespace {
StGrainPrm grain(double radius, double a, int shape = kShapeSphere)
{
    StGrainPrm prm;
    prm.radius = radius;
    prm.lattPrm = a;
    prm.shape = shape;
    prm.elemIndex1 = 28;
    prm.atomName1 = "Zn";
    prm.elemIndex2 = 15;
    prm.atomName2 = "S";
    return prm;
}

template <typename Gen>
NodeList generate(const StGrainPrm& prm, bool monoatomic = true)
{
    NodeList nodes;
    Gen gen(prm, monoatomic);
    gen.nodesGenerator(nodes);
    EXPECT_EQ(gen.count(), nodes.size());
    return nodes;
}
}  // namespace

TEST(Generators, AtomCountsOfSmallGrains)
{
    const double a = 3.61;
    EXPECT_EQ(generate<scNodes>(grain(a, a)).size(), 7u);
    EXPECT_EQ(generate<bccNodes>(grain(a, a)).size(), 15u);
    EXPECT_EQ(generate<fccNodes>(grain(a, a)).size(), 19u);
    EXPECT_EQ(generate<diamNodes>(grain(a, a), false).size(), 38u);
    EXPECT_EQ(generate<scNodes>(grain(a, a, kShapeCube)).size(), 27u);
    // Below the nearest-neighbour distance only the origin atom (and, for zinc
    // blende, its shifted partner) remains; a negative size gives nothing.
    for (double r : {0.0, 2.0}) {
        EXPECT_EQ(generate<fccNodes>(grain(r, a)).size(), 1u) << r;
        EXPECT_EQ(generate<diamNodes>(grain(r, a)).size(), 2u) << r;
    }
    EXPECT_TRUE(generate<fccNodes>(grain(-1, a)).empty());
}

TEST(Generators, MirrorImagesInOrder)
{
    NodeList nodes;
    insertAtom(1, 2, 3, 0, 100, nodes, "Cu", 5);
    const double expected[8][3] = {{1, 2, 3},   {1, 2, -3},  {1, -2, -3}, {-1, -2, -3},
                                   {1, -2, 3},  {-1, -2, 3}, {-1, 2, 3},  {-1, 2, -3}};
    ASSERT_EQ(nodes.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(nodes[i].x, expected[i][0]);
        EXPECT_EQ(nodes[i].y, expected[i][1]);
        EXPECT_EQ(nodes[i].z, expected[i][2]);
        EXPECT_EQ(nodes[i].elemIndex, 5);
        EXPECT_DOUBLE_EQ(nodes[i].r, std::sqrt(14.0));
    }
    nodes.clear();
    insertAtom(1, 0, 3, 0, 100, nodes, "Cu", 5);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[1].z, -3);
    EXPECT_EQ(nodes[2].x, -1);
    EXPECT_EQ(nodes[3].x, -1);
    EXPECT_EQ(nodes[3].z, -3);
    nodes.clear();
    insertAtom(0, 0, 0, 0, 0, nodes, "Cu", 5);  // both limits are inclusive
    insertAtom(0, 0, 2, 0, 3.99, nodes, "Cu", 5);
    EXPECT_EQ(nodes.size(), 1u);
}

TEST(Generators, CoordinatesComeFromRepeatedAddition)
{
    // 0.1 + 0.1 + 0.1 = 0.30000000000000004: the point lies just beyond R = 0.3.
    const auto atLimit = [](double radius) {
        int onAxis = 0;
        for (const auto& n : generate<scNodes>(grain(radius, 0.1)))
            onAxis += n.y == 0 && n.z == 0 && n.x > 0.25;
        return onAxis;
    };
    EXPECT_EQ(atLimit(0.3), 0);
    EXPECT_EQ(atLimit(0.1 + 0.1 + 0.1), 1);
}

TEST(Generators, ZincBlendeSecondSublatticeIsShiftedCopy)
{
    const double a = 5.4;
    const NodeList nodes = generate<diamNodes>(grain(a, a), false);
    const NodeList fcc = generate<fccNodes>(grain(a, a));
    ASSERT_EQ(nodes.size(), 2 * fcc.size());
    const std::size_t n = fcc.size();
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(nodes[i].atomName, "Zn");
        EXPECT_EQ(nodes[n + i].atomName, "S");
        EXPECT_EQ(nodes[n + i].elemIndex, 15);
        EXPECT_EQ(nodes[n + i].x, nodes[i].x + a / 4);
        EXPECT_EQ(nodes[n + i].z, nodes[i].z + a / 4);
        EXPECT_EQ(nodes[n + i].r, nodes[i].r);  // the partner's r, not recomputed
    }
    EXPECT_EQ(generate<diamNodes>(grain(a, a), true)[n].atomName, "Zn");
}

TEST(Generators, NamesAndCodes)
{
    const StGrainPrm prm = grain(1, 1);
    const std::unique_ptr<GenNodes> gens[] = {
        std::make_unique<scNodes>(prm, true),   std::make_unique<bccNodes>(prm, true),
        std::make_unique<fccNodes>(prm, true),  std::make_unique<diamNodes>(prm, true),
        std::make_unique<diamNodes>(prm, false), std::make_unique<hcpNodes>(prm, true),
        std::make_unique<xyzNodes>(),            std::make_unique<unkNodes>(),
    };
    const std::pair<const char*, int> expected[] = {
        {"sc", 6}, {"bcc", 1}, {"fcc", 2}, {"zinc blende or diamond like", 4}, {"zinc blende", 4},
        {"hcp", 3}, {"xyz", 5}, {"unknown", 5},
    };
    for (std::size_t i = 0; i < std::size(gens); ++i) {
        EXPECT_EQ(gens[i]->name(), expected[i].first);
        EXPECT_EQ(gens[i]->structureCode(), expected[i].second);
    }
}
