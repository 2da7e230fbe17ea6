#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "model/build.h"
#include "model/hcp_build.h"
#include "model/hcp_sequence.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::RecordingHost;

namespace {
constexpr double kCubic = 3.61;
const double kA = kCubic / std::sqrt(2.0);
const double kC = kCubic / std::sqrt(3.0);

StGrainPrm grain(double radius, int shape = kShapeSphere, bool biatomic = false)
{
    StGrainPrm g;
    g.radius = radius;
    g.lattPrm = kCubic;
    g.shape = shape;
    g.biatomic = biatomic;
    g.atomName1 = "Zn";
    g.elemIndex1 = 7;
    g.atomName2 = "S";
    g.elemIndex2 = 3;
    return g;
}

StHcpPrm stacking(std::string sequence, bool sublattice = false)
{
    StHcpPrm prm;
    prm.a = kA;
    prm.c = kC;
    prm.sequence = std::move(sequence);
    prm.sublattice = sublattice;
    return prm;
}

NodeList built(const StHcpPrm& prm, const StGrainPrm& g)
{
    NodeList nodes;
    RecordingHost host;
    EXPECT_TRUE(buildHcp(prm, g, nodes, host)) << (host.errors().empty() ? "" : host.errors().front());
    return nodes;
}

// Positions rounded to 1e-9 Å, to compare sets of lattice points.
std::set<std::tuple<long long, long long, long long>> positions(const NodeList& nodes)
{
    std::set<std::tuple<long long, long long, long long>> set;
    for (const auto& n : nodes)
        set.emplace(std::llround(n.x * 1e9), std::llround(n.y * 1e9), std::llround(n.z * 1e9));
    return set;
}
}  // namespace

// 3l² + 3l + 1 distinct points, the row along y first, then point pairs
// mirrored through the origin.
TEST(HcpBuild, BasePatch)
{
    const struct {
        double radius;
        std::size_t points;
    } cases[] = {{0, 1}, {2, 7}, {5, 37}};  // l = 0, ⌈0.90⌉ = 1, ⌈2.26⌉ = 3
    for (const auto& c : cases) {
        const NodeList base = lattBase(kA, c.radius, "Zn", 7);
        ASSERT_EQ(base.size(), c.points) << c.radius;
        EXPECT_EQ(positions(base).size(), c.points);
        const auto l = static_cast<long long>(std::ceil(c.radius / kA / (std::sqrt(3.0) / 2)));
        for (long long i = -l; i <= l; ++i) {
            const StGrainNode& n = base[static_cast<std::size_t>(i + l)];
            EXPECT_EQ(n.x, 0.0);
            EXPECT_NEAR(n.y, static_cast<double>(i) * kA, 1e-12);
        }
        for (std::size_t k = static_cast<std::size_t>(2 * l + 1); k < base.size(); k += 2) {
            EXPECT_EQ(base[k + 1].x, -base[k].x);
            EXPECT_EQ(base[k + 1].y, -base[k].y);
        }
        for (const StGrainNode& n : base) {
            EXPECT_EQ(n.r, std::sqrt(n.x * n.x + n.y * n.y));
            EXPECT_EQ(n.atomName, "Zn");
            EXPECT_EQ(n.elemIndex, 7);
        }
    }
}

// Whatever a layer's letter, the patch holds every point of it within R of
// the axis (what a sphere keeps of it): a patch twice as large adds none.
// R = 2·(a·√3/2) is the tightest case, where the inscribed circle of the
// patch is the circle of radius R.
TEST(HcpBuild, PatchCoversEveryLayer)
{
    const auto within = [](NodeList nodes, double radius) {
        std::erase_if(nodes, [&](const StGrainNode& n) { return n.r > radius; });
        return positions(nodes);
    };
    for (const double radius : {2 * kA * std::sqrt(3.0) / 2, 4.0, 7.3}) {
        for (const char* letter : {"A", "B", "C"}) {
            StHcpPrm prm = stacking(letter);
            prm.circular = false;
            const NodeList patch = built(prm, grain(radius, kShapeCylinder));
            const NodeList wide = built(prm, grain(2 * radius + kA, kShapeCylinder));
            EXPECT_EQ(within(patch, radius), within(wide, radius)) << letter << " R = " << radius;
        }
    }
}

TEST(HcpBuild, CylinderLayers)
{
    // "AB" with one layer is a single A layer at z = 0, r the distance from the axis.
    const NodeList one = built(stacking("A"), grain(6, kShapeCylinder));
    for (const auto& n : one) {
        EXPECT_EQ(n.z, 0.0);
        EXPECT_EQ(n.layer, 0);
        EXPECT_LE(n.x * n.x + n.y * n.y, 36.0);
    }
    // A hexagonal cross-section keeps the whole patch; layers count from 0 upwards.
    StHcpPrm hex = stacking("abc");
    hex.circular = false;
    const NodeList stack = built(hex, grain(6, kShapeCylinder));
    ASSERT_EQ(stack.size(), 3 * lattBase(kA, 6, "", 0).size());
    const StGrainNode& top = stack.back();
    EXPECT_EQ(top.layer, 2);
    EXPECT_NEAR(top.z, 2 * kC, 1e-12);
    EXPECT_EQ(top.r, std::sqrt(top.x * top.x + top.y * top.y));
}

// Equal neighbours ("O" in the ± line) put the atoms of one layer right above
// those of the other.
TEST(HcpBuild, EqualLettersStackAtomsAboveEachOther)
{
    EXPECT_EQ(plusMinusSeq("AA"), "O");
    const NodeList nodes = built(stacking("AA"), grain(5, kShapeCylinder));
    const std::size_t half = nodes.size() / 2;
    for (std::size_t i = 0; i < half; ++i) {
        EXPECT_EQ(nodes[half + i].x, nodes[i].x);
        EXPECT_EQ(nodes[half + i].y, nodes[i].y);
        EXPECT_NEAR(nodes[half + i].z - nodes[i].z, kC, 1e-12);
    }
}

// n_min letters of ABAB… on a sphere: the middle layer (index n/2) is an A
// layer for R = 4a (12 layers), whose origin atom is the centre, and a B
// layer for R = 3a (10 layers), whose atoms nearest the centre lie a/√3 from
// it: the first of them is moved to the origin with the whole grain.
TEST(HcpBuild, HcpSphereIsCentredOnAnAtom)
{
    for (const double cells : {4, 3}) {
        const StGrainPrm g = grain(cells * kA);
        const std::uint64_t n = hcpMinLayers(g, kC);
        const NodeList stacked = built(stacking(idealSeq("AB", n)), g);
        EXPECT_EQ(positions(built(stacking(idealSeq("ab", n)), g)), positions(stacked)) << "upper or lower case";
        NodeList nodes = stacked;
        std::int32_t centre = -1;
        adjustCenterAtom(nodes, centre);
        ASSERT_GE(centre, 0);
        const auto i = static_cast<std::size_t>(centre);
        EXPECT_EQ(nodes[i].layer, static_cast<std::int32_t>(n / 2 + 1));
        EXPECT_EQ(nodes[i].x, 0.0);
        EXPECT_EQ(nodes[i].y, 0.0);
        EXPECT_EQ(nodes[i].z, 0.0);
        if (n % 4 == 0) {
            EXPECT_EQ(nodes, stacked) << "R = " << g.radius;
        } else {
            EXPECT_NEAR(stacked[i].r, kA / std::sqrt(3.0), 1e-12) << "R = " << g.radius;
            for (const auto& node : nodes)
                EXPECT_EQ(node.r, std::sqrt(calcRadius2(node.x, node.y, node.z)));
        }
    }
}

// With 62 layers (R ÷ (a·√3/2)) the grain ended at z = 30c = 62.5 Å: the
// caps of the sphere beyond were missing.
TEST(HcpBuild, LargeSphereKeepsItsCaps)
{
    const StGrainPrm g = grain(65);
    const NodeList nodes = built(stacking(idealSeq("AB", hcpMinLayers(g, kC))), g);
    const auto [low, high] =
        std::minmax_element(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return a.z < b.z; });
    EXPECT_NEAR(high->z, 31 * kC, 1e-9);
    EXPECT_NEAR(low->z, -31 * kC, 1e-9);
}

// The partners come after the lattice atoms, u·c above them with their layer
// and r; they carry the second element only in a biatomic grain.
TEST(HcpBuild, Sublattice)
{
    const NodeList lattice = built(stacking("ABCAB"), grain(6));
    for (const bool biatomic : {false, true}) {
        StHcpPrm prm = stacking("ABCAB", true);
        prm.u = 0.375;
        const NodeList nodes = built(prm, grain(6, kShapeSphere, biatomic));
        ASSERT_EQ(nodes.size(), 2 * lattice.size());
        for (std::size_t i = 0; i < lattice.size(); ++i) {
            const StGrainNode& partner = nodes[lattice.size() + i];
            EXPECT_EQ(nodes[i], lattice[i]);
            EXPECT_EQ(partner.z, lattice[i].z + 0.375 * kC);
            EXPECT_EQ(partner.x, lattice[i].x);
            EXPECT_EQ(partner.layer, lattice[i].layer);
            EXPECT_EQ(partner.r, lattice[i].r);
            EXPECT_EQ(partner.atomName, biatomic ? "S" : "Zn");
            EXPECT_EQ(partner.elemIndex, biatomic ? 3 : 7);
        }
    }
}

// A refused build leaves no grain, also none from an earlier build.
TEST(HcpBuild, RefusalsBuildNothing)
{
    StHcpPrm zeroA = stacking("AB");
    zeroA.a = 0;
    StHcpPrm negativeC = stacking("AB");
    negativeC.c = -1;
    StHcpPrm tiny = stacking("AB");
    tiny.a = 1e-6;
    StHcpPrm noU = stacking("AB", true);
    noU.u = NAN;
    const struct {
        StHcpPrm prm;
        StGrainPrm grain;
        const char* error;
    } cases[] = {
        {stacking(""), grain(5), "the layer sequence is empty"},
        {stacking("ABCABD"), grain(5), "Invalid layer. STOP!"},
        {stacking("AB C"), grain(5, kShapeCylinder), "Invalid layer. STOP!"},
        {stacking(std::string(kMaxSequenceLength + 1, 'A')), grain(5, kShapeCylinder), kSequenceTooLong},
        {zeroA, grain(5), "the hcp lattice parameters a and c should be greater than 0"},
        {negativeC, grain(5), "the hcp lattice parameters a and c should be greater than 0"},
        {noU, grain(5), "the sublattice height u should be a number"},
        {stacking("AB"), grain(5, kShapeSphere, true),
         "a biatomic hcp grain needs the sublattice for its second element"},
        {tiny, grain(65), kGrainTooLarge},
    };
    for (const auto& c : cases) {
        NodeList nodes(3);
        RecordingHost host;
        EXPECT_FALSE(buildHcp(c.prm, c.grain, nodes, host));
        EXPECT_EQ(host.errors(), std::vector<std::string>{c.error});
        EXPECT_TRUE(nodes.empty()) << c.error;
        EXPECT_EQ(hcpBuildRefusal(c.prm, c.grain), c.error);
    }
}

TEST(HcpBuild, AdjustCenterAtom)
{
    NodeList none;
    std::int32_t centre = 5;
    adjustCenterAtom(none, centre);
    EXPECT_EQ(centre, 5);

    const auto node = [](double x, double y, double z, double r) {
        StGrainNode n;
        n.x = x;
        n.y = y;
        n.z = z;
        n.r = r;
        return n;
    };
    // The first of two atoms at the smallest r becomes the centre.
    NodeList nodes{node(3, 0, 4, 5), node(1, 1, 0, std::sqrt(2.0)), node(-1, 1, 0, std::sqrt(2.0))};
    adjustCenterAtom(nodes, centre);
    EXPECT_EQ(centre, 1);
    EXPECT_EQ(nodes[1].r, 0.0);
    EXPECT_EQ(nodes[2].x, -2.0);
    EXPECT_EQ(nodes[2].r, 2.0);
    EXPECT_EQ(nodes[0].r, std::sqrt(4.0 + 1 + 16));

    // An atom at r = 0 leaves every position as it is, also r values that
    // are not distances from the centre (a cylinder's distances from its axis).
    NodeList cylinder{node(0, 0, 0, 0), node(0, 0, 2, 0)};
    const NodeList before = cylinder;
    adjustCenterAtom(cylinder, centre);
    EXPECT_EQ(centre, 0);
    EXPECT_EQ(cylinder, before);
}
