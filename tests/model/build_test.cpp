#include <gtest/gtest.h>

#include "model/build.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::RecordingHost;

namespace {
BuildInputs inputs(const char* a, const char* r, LatticeChoice lattice = LatticeChoice::Fcc, bool biatomic = false)
{
    BuildInputs in;
    in.latticeText = a;
    in.radiusText = r;
    in.lattice = lattice;
    in.biatomic = biatomic;
    in.elemIndex1 = 28;
    in.atomName1 = "Cu";
    in.elemIndex2 = 15;
    in.atomName2 = "S";
    return in;
}
}  // namespace

TEST(Build, RefusedInputsLeaveThePreviousModel)
{
    const struct {
        const char* a;
        const char* r;
        const char* message;
    } cases[] = {
        {"0", "3.61", "lattice parameter should be greater than 0"},
        {"-1", "3.61", "lattice parameter should be greater than 0"},
        {"abc", "3.61", "'abc' is not a valid floating point value"},
        {"3.61", "12a", "'12a' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        GrainModel model;
        RecordingHost host;
        ASSERT_EQ(buildGrain(inputs("3.61", "3.61"), model, host), BuildStatus::Built);
        bool discarded = false;
        EXPECT_EQ(buildGrain(inputs(c.a, c.r), model, host, [&] { discarded = true; }), BuildStatus::InputRejected);
        EXPECT_EQ(host.errors(), std::vector<std::string>{c.message});
        EXPECT_FALSE(discarded);
        EXPECT_EQ(model.nodesIni.size(), 19u);
    }
}

TEST(Build, FccSphereReportsCountAndCentre)
{
    GrainModel model;
    RecordingHost host;
    bool discarded = false;
    ASSERT_EQ(buildGrain(inputs("3.61", "3.61"), model, host, [&] { discarded = true; }), BuildStatus::Built);
    EXPECT_TRUE(discarded);
    EXPECT_EQ(host.lines(), (std::vector<std::string>{"******* NEW STRUCTURE **********", "fcc, number of nodes=19",
                                                      "... center atoms ...", " index 0", "Cu", "(x,y,z)=0,0,0"}));
    const StGrainPrm& prm = model.grainPrm;
    EXPECT_DOUBLE_EQ(prm.maxDist, 7.22);
    EXPECT_EQ(prm.structure, kStructFcc);
    EXPECT_EQ(prm.numOfAtoms, 19u);
    EXPECT_EQ(prm.numOfAtomsA, 0u);
    EXPECT_EQ(model.centerGNindex, 0);
    EXPECT_EQ(&model.currNodes(), &model.nodesIni);
    EXPECT_TRUE(host.errors().empty());
}

TEST(Build, ZincBlendeNamesAndCounts)
{
    GrainModel model;
    RecordingHost host;
    ASSERT_EQ(buildGrain(inputs("5.4", "5.4", LatticeChoice::ZincBlende, true), model, host), BuildStatus::Built);
    EXPECT_EQ(host.lines()[1], "zinc blende, number of nodes=38");
    EXPECT_EQ(model.grainPrm.numOfAtomsA, 19u);
    EXPECT_EQ(model.nodesIni.back().atomName, "S");

    RecordingHost mono;
    ASSERT_EQ(buildGrain(inputs("5.4", "5.4", LatticeChoice::ZincBlende, false), model, mono), BuildStatus::Built);
    EXPECT_EQ(mono.lines()[1], "diamond like, number of nodes=38");
    EXPECT_EQ(model.nodesIni.back().atomName, "Cu");
}

TEST(Build, BiatomicCubicLatticesGetTheFirstElementOnly)
{
    GrainModel model;
    RecordingHost host;
    ASSERT_EQ(buildGrain(inputs("3", "3", LatticeChoice::Bcc, true), model, host), BuildStatus::Built);
    for (const auto& node : model.nodesIni)
        EXPECT_EQ(node.elemIndex, 28);
    EXPECT_EQ(model.grainPrm.numOfAtomsA, 7u);  // ⌊15 / 2⌋
}

TEST(Build, FailuresDiscardThePreviousModel)
{
    GrainModel model;
    RecordingHost host;
    ASSERT_EQ(buildGrain(inputs("3.61", "3.61"), model, host), BuildStatus::Built);
    EXPECT_EQ(buildGrain(inputs("3.61", "0"), model, host), BuildStatus::Failed);
    EXPECT_EQ(host.lines().back(), "fcc, number of nodes=1");
    EXPECT_EQ(host.errors().back(), "number of nodesIni equal 1. Change the settings and try again");
    ASSERT_TRUE(model.generator);  // the new generator stays current

    EXPECT_EQ(buildGrain(inputs("3.61", "3.61", LatticeChoice::None), model, host), BuildStatus::Failed);
    EXPECT_EQ(host.errors().back(), "Lattice structure hasn't been selected");
    EXPECT_TRUE(model.nodesIni.empty());
    EXPECT_FALSE(model.generator);
    EXPECT_EQ(model.centerGNindex, -1);

    EXPECT_EQ(buildGrain(inputs("3.61", "3.61", LatticeChoice::Hcp), model, host), BuildStatus::NeedsHcp);
    EXPECT_DOUBLE_EQ(model.grainPrm.lattPrm, 3.61);
}

TEST(Build, CapacityEstimate)
{
    // n = ⌊⌊15.9⌋ / 3.61⌋ = 4: E = ⌊π/6 · (13·125 + 3·64) · 0.5⌋ = 475.
    EXPECT_EQ(nodesCapacityEstimate(15.9, 3.61, LatticeChoice::Sc), 475u);
    EXPECT_EQ(nodesCapacityEstimate(15.9, 3.61, LatticeChoice::Fcc), 4 * 475u);
    EXPECT_EQ(nodesCapacityEstimate(15.9, 3.61, LatticeChoice::ZincBlende), 8 * 475u);
    EXPECT_EQ(nodesCapacityEstimate(-3, 3.61, LatticeChoice::Sc), 0u);
}

// Refused before anything is discarded: also a grain below 1 Å whose tiny
// lattice parameter would make the reservation estimate (from ⌊R⌋ = 0) small.
TEST(Build, GrainTooLargeForMemoryIsRefusedBeforeTheBuild)
{
    for (const auto& [a, r] : {std::pair{"1", "1e7"}, std::pair{"1e-6", "0.9"}}) {
        GrainModel model;
        RecordingHost host;
        ASSERT_EQ(buildGrain(inputs("3.61", "7.22"), model, host), BuildStatus::Built);
        const std::size_t built = model.nodesIni.size();
        EXPECT_EQ(buildGrain(inputs(a, r), model, host), BuildStatus::InputRejected) << a << " " << r;
        EXPECT_EQ(host.errors().back(),
                  "Not enough memory for a grain of this size. Change the settings and try again");
        EXPECT_EQ(model.nodesIni.size(), built);
    }
}
