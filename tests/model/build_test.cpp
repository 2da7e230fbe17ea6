/*
 * Runs whole grain builds from text inputs and checks the status, the log, the errors and what is
 * left in the model. Inputs rejected up front leave the earlier model alone, while a build that
 * fails later has already discarded it. An hcp build without its parameters stops at NeedsHcp and
 * is completed by a further call, buildHcpGrain or finishBuild. Many tests therefore reuse one
 * model over several builds to see what survives.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/build.h"
#include "model/hcp_sequence.h"
#include "support/grains.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::elementIndex;
using grainex::testing::grainInputs;
using grainex::testing::RecordingHost;

namespace {
// Sizes stay text, as the build parses them itself and quotes the bad text in its error messages.
BuildInputs fcc(const char* a, const char* r)
{
    return grainInputs({.a = a, .radius = r});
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
        {"3.61", "-1", "grain size should not be negative"},
    };
    // Each case first builds a good 19-atom grain, so there is a model to lose. The log is copied
    // after that build, and any line added by the refused one shows up as a difference.
    for (const auto& c : cases) {
        GrainModel model;
        RecordingHost host;
        ASSERT_EQ(buildGrain(fcc("3.61", "3.61"), model, host), BuildStatus::Built);
        const std::vector<std::string> logged = host.lines();
        bool discarded = false;
        // The callback marks the point where the old model is given up; a rejected input must
        // return before reaching it.
        EXPECT_EQ(buildGrain(fcc(c.a, c.r), model, host, [&] { discarded = true; }), BuildStatus::InputRejected);
        EXPECT_EQ(host.errors(), std::vector<std::string>{c.message});
        EXPECT_FALSE(discarded);
        EXPECT_EQ(host.lines(), logged) << "a refused build logs nothing, no nodes= line either";
        EXPECT_EQ(model.nodesIni.size(), 19u);
    }
}

// With the radius equal to the lattice parameter, the sphere holds the centre, 12 atoms at a/√2
// and 6 at exactly a: 19 in all, so atoms on the surface count as inside. The outermost ones lie
// opposite each other, which makes maxDist 2 · 3.61 = 7.22.
TEST(Build, FccSphereReportsCountAndCentre)
{
    GrainModel model;
    RecordingHost host;
    bool discarded = false;
    ASSERT_EQ(buildGrain(fcc("3.61", "3.61"), model, host, [&] { discarded = true; }), BuildStatus::Built);
    EXPECT_TRUE(discarded);
    EXPECT_EQ(host.lines(), (std::vector<std::string>{"******* NEW STRUCTURE **********", "fcc, number of nodes=19",
                                                      "... center atoms ...", " index 0", "Cu", "(x,y,z)=0,0,0"}));
    const StGrainPrm& prm = model.grainPrm;
    EXPECT_DOUBLE_EQ(prm.maxDist, 7.22);
    EXPECT_EQ(prm.structure, kStructFcc);
    EXPECT_EQ(prm.numOfAtoms, 19u);
    EXPECT_EQ(prm.numOfAtomsA, 0u);
    EXPECT_EQ(model.centerGNindex, 0);
    // Compares addresses: currNodes() must refer to the initial list itself, not to a copy.
    EXPECT_EQ(&model.currNodes(), &model.nodesIni);
    EXPECT_TRUE(host.errors().empty());
}

TEST(Build, ZincBlendeNamesAndCounts)
{
    GrainModel model;
    RecordingHost host;
    ASSERT_EQ(
        buildGrain(grainInputs({.a = "5.4", .radius = "5.4", .lattice = LatticeChoice::ZincBlende, .biatomic = true}),
                   model, host),
        BuildStatus::Built);
    EXPECT_EQ(host.lines()[1], "zinc blende, number of nodes=38");
    // Half of the 38 atoms are kind A. They come first in the list, so its last node shows the
    // second element.
    EXPECT_EQ(model.grainPrm.numOfAtomsA, 19u);
    EXPECT_EQ(model.nodesIni.back().atomName, "S");

    // The same geometry with one element is logged as diamond like. The model is reused, so the
    // "S" of the previous build must not linger in the names.
    RecordingHost mono;
    ASSERT_EQ(buildGrain(grainInputs({.a = "5.4", .radius = "5.4", .lattice = LatticeChoice::ZincBlende}), model, mono),
              BuildStatus::Built);
    EXPECT_EQ(mono.lines()[1], "diamond like, number of nodes=38");
    EXPECT_EQ(model.nodesIni.back().atomName, "Cu");
}

// A bcc sphere of radius a holds 1 + 8 + 6 = 15 atoms. The biatomic flag places no second element
// here, yet the count of kind A is still set to half the atoms.
TEST(Build, BiatomicCubicLatticesGetTheFirstElementOnly)
{
    GrainModel model;
    RecordingHost host;
    ASSERT_EQ(buildGrain(grainInputs({.a = "3", .radius = "3", .lattice = LatticeChoice::Bcc, .biatomic = true}), model,
                         host),
              BuildStatus::Built);
    for (const auto& node : model.nodesIni)
        EXPECT_EQ(node.elemIndex, elementIndex("Cu"));
    EXPECT_EQ(model.grainPrm.numOfAtomsA, 7u);  // ⌊15 / 2⌋
}

TEST(Build, FailuresDiscardThePreviousModel)
{
    GrainModel model;
    RecordingHost host;
    ASSERT_EQ(buildGrain(fcc("3.61", "3.61"), model, host), BuildStatus::Built);
    // A zero radius passes the input check, which refuses only negative sizes, and fails later
    // because a single atom is no usable grain.
    EXPECT_EQ(buildGrain(fcc("3.61", "0"), model, host), BuildStatus::Failed);
    EXPECT_EQ(host.lines().back(), "fcc, number of nodes=1");
    EXPECT_EQ(host.errors().back(), "number of nodesIni equal 1. Change the settings and try again");
    ASSERT_TRUE(model.generator);  // the new generator stays current

    // Without a lattice there is nothing to generate, so the nodes, the generator and the centre
    // index are all cleared, unlike the one-atom failure above.
    EXPECT_EQ(buildGrain(grainInputs({.a = "3.61", .radius = "3.61", .lattice = LatticeChoice::None}), model, host),
              BuildStatus::Failed);
    EXPECT_EQ(host.errors().back(), "Lattice structure hasn't been selected");
    EXPECT_TRUE(model.nodesIni.empty());
    EXPECT_FALSE(model.generator);
    EXPECT_EQ(model.centerGNindex, -1);

    EXPECT_EQ(buildGrain(grainInputs({.a = "3.61", .radius = "3.61", .lattice = LatticeChoice::Hcp}), model, host),
              BuildStatus::NeedsHcp);
    // The lattice parameter is already stored when the build stops for the hcp parameters, so the
    // later steps can read it from the model.
    EXPECT_DOUBLE_EQ(model.grainPrm.lattPrm, 3.61);
}

// The hcp construction fills nodesIni itself; its generator counts nothing,
// so the log must report the list.
TEST(Build, HcpBuildReportsTheNodesOfTheConstruction)
{
    GrainModel model;
    RecordingHost host;
    ASSERT_EQ(buildGrain(grainInputs({.a = "3.61", .radius = "3.61", .lattice = LatticeChoice::Hcp}), model, host),
              BuildStatus::NeedsHcp);
    // Stands in for the hcp construction: a generator, a hand-made list and a centre are put into
    // the model before finishBuild() is called. The two atoms at x = ±2.5 give the expected
    // diameter of 5.
    model.generator = std::make_unique<hcpNodes>(model.grainPrm, true);
    model.nodesIni.resize(3);
    model.nodesIni[1].x = 2.5;
    model.nodesIni[2].x = -2.5;
    model.centerGNindex = 0;
    ASSERT_EQ(finishBuild(model, host), BuildStatus::Built);
    EXPECT_EQ(host.lines()[1], "hcp, number of nodes=3");
    EXPECT_EQ(model.grainPrm.numOfAtoms, 3u);
    EXPECT_DOUBLE_EQ(model.grainPrm.maxDist, 5.0);
}

// The reservation holds every atom the generator places, so the list never
// moves while it fills (a move holds the old and the new list at once). A
// radius just below a whole number of cells is the tight case: 7.2 Å of a
// 3.61 Å cell held more atoms than an estimate from ⌊⌊R⌋ / a⌋ cells.
TEST(Build, ReservationHoldsEveryAtomOfTheCubicGrain)
{
    using grainex::testing::GrainSpec;
    // 8.6 / 2.87 = 2.997 and 10.8 / 5.43 = 1.989 are also just short of a whole number of cells;
    // 15.9 / 3.61 = 4.40 is an ordinary case.
    const GrainSpec cases[] = {
        {.a = "3.61", .radius = "7.2"},
        {.a = "3.61", .radius = "15.9", .lattice = LatticeChoice::Sc},
        {.a = "2.87", .radius = "8.6", .lattice = LatticeChoice::Bcc, .shape = kShapeCube},
        {.a = "5.43", .radius = "10.8", .lattice = LatticeChoice::ZincBlende, .biatomic = true},
    };
    for (const GrainSpec& grain : cases) {
        const GrainModel model = grainex::testing::builtModel(grain);
        const double bound = cubicAtomsBound(std::stod(grain.radius), std::stod(grain.a), grain.shape, grain.lattice);
        EXPECT_LE(static_cast<double>(model.nodesIni.size()), bound) << grain.radius;
        // A list that had outgrown its reservation would show another capacity, so equality proves
        // it never moved. This relies on reserve() allocating exactly what is asked and on the
        // model being returned without copying the list.
        EXPECT_EQ(model.nodesIni.capacity(), static_cast<std::size_t>(bound)) << grain.radius;
    }
}

// Refused before anything is discarded: also a grain below 1 Å whose tiny
// lattice parameter would make the reservation estimate (from ⌊R⌋ = 0) small.
TEST(Build, GrainTooLargeForMemoryIsRefusedBeforeTheBuild)
{
    // Both grains are hopeless in number: 1e7 cells of radius hold about 1.7e22 fcc atoms, and 0.9
    // / 1e-6 = 900000 cells about 1.2e19.
    for (const auto& [a, r] : {std::pair{"1", "1e7"}, std::pair{"1e-6", "0.9"}}) {
        GrainModel model;
        RecordingHost host;
        ASSERT_EQ(buildGrain(fcc("3.61", "7.22"), model, host), BuildStatus::Built);
        const std::size_t built = model.nodesIni.size();
        EXPECT_EQ(buildGrain(fcc(a, r), model, host), BuildStatus::InputRejected) << a << " " << r;
        EXPECT_EQ(host.errors().back(),
                  "Not enough memory for a grain of this size. Change the settings and try again");
        EXPECT_EQ(model.nodesIni.size(), built);
    }
}

namespace {
// The sequence is stored as given, which lets a test hand over a bad one such as "ABAX".
StHcpPrm idealStacking(std::string sequence)
{
    StHcpPrm hcp;
    setHcpLattice(hcp, idealHcpLattice(3.61));
    hcp.sequence = std::move(sequence);
    return hcp;
}
}  // namespace

// The parameters come with the inputs (the batch tool's road): the sphere's
// sequence is cut to its 12 layers, the grain centred on the origin atom of
// its middle A layer, and the parameters become the model's.
TEST(Build, HcpGrainFromItsParameters)
{
    GrainModel model;
    RecordingHost host;
    BuildInputs in = grainInputs({.a = "3.61", .radius = "10", .lattice = LatticeChoice::Hcp, .biatomic = true});
    in.hcp = idealStacking(idealSeq("AB", 30));
    ASSERT_EQ(buildGrain(in, model, host), BuildStatus::Built);
    // The count is taken from the model, so the test checks that the log agrees with the list
    // rather than fixing a number of atoms.
    const std::string n = std::to_string(model.nodesIni.size());
    EXPECT_EQ(host.lines(),
              (std::vector<std::string>{"******* NEW STRUCTURE **********", "hcp reference size: 0", "nodes size: " + n,
                                        "hcp, number of nodes=" + n, "... center atoms ...",
                                        " index " + std::to_string(model.centerGNindex), "Cu", "(x,y,z)=0,0,0"}));
    EXPECT_EQ(model.grainPrm.structure, kStructHcp);
    EXPECT_EQ(model.grainPrm.numOfAtomsA, model.nodesIni.size() / 2);
    EXPECT_EQ(model.nodesIni.back().atomName, "S");
    EXPECT_TRUE(model.hcpPrm.valid);
    EXPECT_EQ(model.hcpPrm.sequence, idealSeq("AB", 12));
}

TEST(Build, HcpCancelledOrRefused)
{
    GrainModel model;
    RecordingHost host;
    BuildInputs in = grainInputs({.a = "3.61", .radius = "6", .lattice = LatticeChoice::Hcp});
    in.hcp = idealStacking("ABAB");
    ASSERT_EQ(buildGrain(in, model, host), BuildStatus::Built);
    // The parameters of the last successful build. Neither the cancelled nor the refused build
    // below may replace them, although both empty the node list.
    const StHcpPrm built = model.hcpPrm;

    in.hcp.reset();
    ASSERT_EQ(buildGrain(in, model, host), BuildStatus::NeedsHcp);
    // An empty optional means the parameters were not supplied after NeedsHcp. This is logged but
    // is no error: the error list checked further down holds the invalid layer alone.
    EXPECT_EQ(buildHcpGrain(std::nullopt, model, host), BuildStatus::Failed);
    EXPECT_EQ(host.lines().back(), "  -> hcp not built");
    EXPECT_TRUE(model.nodesIni.empty());
    EXPECT_FALSE(model.generator);

    in.hcp = idealStacking("ABAX");
    EXPECT_EQ(buildGrain(in, model, host), BuildStatus::Failed);
    EXPECT_EQ(host.errors(), std::vector<std::string>{"Invalid layer. STOP!"});
    EXPECT_TRUE(model.nodesIni.empty());
    EXPECT_FALSE(model.generator);
    EXPECT_EQ(model.hcpPrm, built);
}

// A cubic build empties the hcp sequence and keeps the other parameters.
TEST(Build, CubicBuildEmptiesTheHcpSequence)
{
    GrainModel model;
    RecordingHost host;
    BuildInputs in = grainInputs({.a = "3.61", .radius = "6", .lattice = LatticeChoice::Hcp});
    in.hcp = idealStacking("ABAB");
    ASSERT_EQ(buildGrain(in, model, host), BuildStatus::Built);
    ASSERT_EQ(buildGrain(fcc("3.61", "6"), model, host), BuildStatus::Built);
    EXPECT_EQ(model.hcpPrm.sequence, "");
    // The spacing within a layer, 3.61 / √2 ≈ 2.553, still comes from the hcp build; the cubic
    // build did not touch it.
    EXPECT_EQ(model.hcpPrm.a, 3.61 / std::sqrt(2.0));
    EXPECT_EQ(hcpPrmText(model.hcpPrm), "** hcp stack sequence is empty");
}
