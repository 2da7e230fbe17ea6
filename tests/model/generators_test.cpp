#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "model/generators.h"
#include "support/grains.h"

using namespace grainex;
using grainex::testing::elementIndex;

namespace {
StGrainPrm grain(double radius, double a, int shape = kShapeSphere)
{
    StGrainPrm prm;
    prm.radius = radius;
    prm.lattPrm = a;
    prm.shape = shape;
    prm.elemIndex1 = elementIndex("Zn");
    prm.atomName1 = "Zn";
    prm.elemIndex2 = elementIndex("S");
    prm.atomName2 = "S";
    return prm;
}

template <typename Gen> NodeList generate(const StGrainPrm& prm, bool monoatomic = true)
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

// The node order of an fcc sphere (a = 2, R = 2, so that h = 1 exactly):
// lattice points with x outermost and z innermost, for each point the
// companions (0,0,0), (h,h,0), (0,h,h), (h,0,h), for each position its
// mirror images. Node files and the pair loops follow this order.
TEST(Generators, FccNodeOrder)
{
    const double expected[19][3] = {
        {0, 0, 0},                                        // origin
        {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {-1, 1, 0},   // (h, h, 0)
        {0, 1, 1}, {0, 1, -1}, {0, -1, -1}, {0, -1, 1},   // (0, h, h)
        {1, 0, 1}, {1, 0, -1}, {-1, 0, 1},  {-1, 0, -1},  // (h, 0, h)
        {0, 0, 2}, {0, 0, -2},                            // lattice point (0, 0, a)
        {0, 2, 0}, {0, -2, 0},                            // (0, a, 0)
        {2, 0, 0}, {-2, 0, 0},                            // (a, 0, 0)
    };
    const NodeList nodes = generate<fccNodes>(grain(2, 2));
    ASSERT_EQ(nodes.size(), 19u);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].x, expected[i][0]) << i;
        EXPECT_EQ(nodes[i].y, expected[i][1]) << i;
        EXPECT_EQ(nodes[i].z, expected[i][2]) << i;
    }
}

// A cube of half-edge R = 14 of a lattice with a = 2 (h = 1): the lattice
// points run over the 15 even coordinates −14 … 14, a body or face centre
// over the 16 odd ones −15 … 15 along each shifted axis. Its farthest
// corner (15, 15, 15) lies within 2R, so the cube keeps every centre.
TEST(Generators, CubesKeepTheCentresHalfACellBeyondR)
{
    const std::size_t points = 15 * 15 * 15;
    const std::pair<NodeList, std::size_t> cases[] = {
        {generate<scNodes>(grain(14, 2, kShapeCube)), points},
        {generate<bccNodes>(grain(14, 2, kShapeCube)), points + 16 * 16 * 16},
        {generate<fccNodes>(grain(14, 2, kShapeCube)), points + 3 * 16 * 16 * 15},
    };
    for (const auto& [nodes, count] : cases) {
        EXPECT_EQ(nodes.size(), count);
        double reach = 0;
        for (const auto& n : nodes)
            reach = std::max({reach, std::abs(n.x), std::abs(n.y), std::abs(n.z)});
        EXPECT_EQ(reach, count == points ? 14 : 15) << count;
    }
}

TEST(Generators, MirrorImagesInOrder)
{
    NodeList nodes;
    insertAtom(1, 2, 3, 0, 100, nodes, "Cu", 5);
    const double expected[8][3] = {{1, 2, 3},  {1, 2, -3},  {1, -2, -3}, {-1, -2, -3},
                                   {1, -2, 3}, {-1, -2, 3}, {-1, 2, 3},  {-1, 2, -3}};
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
        EXPECT_EQ(nodes[n + i].elemIndex, elementIndex("S"));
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
        std::make_unique<scNodes>(prm, true),
        std::make_unique<bccNodes>(prm, true),
        std::make_unique<fccNodes>(prm, true),
        std::make_unique<diamNodes>(prm, true),
        std::make_unique<diamNodes>(prm, false),
        std::make_unique<hcpNodes>(prm, true),
        std::make_unique<xyzNodes>(),
        std::make_unique<unkNodes>(),
    };
    const std::pair<const char*, int> expected[] = {
        {"sc", 6},          {"bcc", 1}, {"fcc", 2}, {"zinc blende or diamond like", 4},
        {"zinc blende", 4}, {"hcp", 3}, {"xyz", 5}, {"unknown", 5},
    };
    for (std::size_t i = 0; i < std::size(gens); ++i) {
        EXPECT_EQ(gens[i]->name(), expected[i].first);
        EXPECT_EQ(gens[i]->structureCode(), expected[i].second);
    }
}
