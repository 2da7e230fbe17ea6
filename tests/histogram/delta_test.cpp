#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <random>

#include "app/workbench.h"
#include "histogram/delta.h"
#include "histogram/pdh.h"
#include "model/build.h"
#include "model/nodes_file.h"
#include "support/grains.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::builtWorkbench;
using grainex::testing::elementIndex;
using grainex::testing::GrainSpec;
using grainex::testing::RecordingHost;

namespace {

const GrainSpec kCopper{.a = "3.61", .radius = "10"};
const GrainSpec kZincBlende{
    .a = "5.4", .radius = "12", .lattice = LatticeChoice::ZincBlende, .biatomic = true, .elementA = "Zn"};

// The modified list as position modification leaves it: every ideal atom
// moved, the model's diameter taken from the moved atoms.
void modify(GrainModel& model, const std::function<void(StGrainNode&)>& move)
{
    model.nodesMod = model.nodesIni;
    for (auto& n : model.nodesMod) {
        move(n);
        n.r = std::sqrt(calcRadius2(n.x, n.y, n.z));
    }
    model.currIsModified = true;
    model.grainPrm.modified = true;
    model.grainPrm.maxDist = modelDiameter(model.nodesMod);
}

std::function<void(StGrainNode&)> scaledBy(double factor)
{
    return [factor](StGrainNode& n) { n.x *= factor, n.y *= factor, n.z *= factor; };
}

std::vector<double> values(const StDataGeneric<double>& a)
{
    return {a.begin(), a.end()};
}

// δ(r) as the loop over i < j gives it, summing dI and dM per bin.
std::vector<double> sequentialDelta(const GrainModel& model, double w)
{
    const NodeList &ideal = model.nodesIni, &mod = model.nodesMod;
    std::vector<double> sumIdeal(pdhBinCount(modelDiameter(ideal), w)), sumMod(sumIdeal.size());
    for (std::size_t i = 0; i < ideal.size(); ++i) {
        for (std::size_t j = i + 1; j < ideal.size(); ++j) {
            const double dI = nodesDist(ideal[i], ideal[j]);
            const auto k = static_cast<std::size_t>(dI / w);
            sumIdeal[k] += dI;
            sumMod[k] += nodesDist(mod[i], mod[j]);
        }
    }
    std::vector<double> delta;
    for (std::size_t k = 0; k < sumIdeal.size(); ++k) {
        if (sumIdeal[k] != 0)
            delta.push_back(sumMod[k] / sumIdeal[k] - 1);
    }
    return delta;
}

}  // namespace

// An unmodified copy gives exactly 0 in every bin that holds a pair; the
// bins are those where the one-bin PDH counts pairs, at their lower edges.
TEST(Delta, UnmodifiedModelGivesExactlyZero)
{
    for (const GrainSpec& spec : {kCopper, kZincBlende}) {
        Workbench wb = builtWorkbench(spec);
        RecordingHost host;
        ASSERT_TRUE(wb.runPdh({0.0625, true}, host));
        std::vector<double> filled;
        for (std::size_t k = 0; k < wb.pdh.nbins(); ++k) {
            if (std::any_of(wb.pdh.hist.begin(), wb.pdh.hist.end(), [k](const auto& h) { return h[k] > 0; }))
                filled.push_back(wb.pdh.distances[k]);
        }
        modify(wb.model, [](StGrainNode&) {});
        RecordingHost deltaHost;
        ASSERT_TRUE(wb.runDelta({0.0625, false}, deltaHost));
        const StResPdh& d = wb.delta;
        EXPECT_EQ(values(d.hist[0]), std::vector<double>(filled.size(), 0.0));
        EXPECT_EQ(values(d.distances), filled);
        EXPECT_EQ(std::pair(d.elemA, d.elemB),
                  std::pair(elementIndex(spec.elementA), elementIndex(spec.biatomic ? spec.elementB : spec.elementA)));
        EXPECT_EQ(deltaHost.lines(), (std::vector<std::string>{"  ", "... Delta(r) CALCULATIONS ..."}));
        EXPECT_TRUE(deltaHost.errors().empty());
    }
}

// One section of ε = 1 % over the grain, a uniform strain: every mean pair
// distance grows by 1 %. Normalised, the last point is exactly 1.
TEST(Delta, UniformStrainOfOnePercent)
{
    for (const GrainSpec& spec : {kCopper, kZincBlende}) {
        for (const bool normalised : {false, true}) {
            Workbench wb = builtWorkbench(spec);
            modify(wb.model, scaledBy(1.01));
            RecordingHost host;
            ASSERT_TRUE(wb.runDelta({0.0625, normalised}, host));
            const StResPdh& d = wb.delta;
            ASSERT_GT(d.nbins(), 10u);
            for (std::size_t c = 0; c < d.nbins(); ++c)
                ASSERT_NEAR(d.hist[0][c], 0.01, 1e-12) << c;
            if (normalised) {
                EXPECT_EQ(d.distances[d.nbins() - 1], 1.0);
                EXPECT_LT(d.distances[0], 0.2);
            }
        }
    }
}

// The bins cover every ideal distance, however the modified grain's size
// compares: a grain shrunk by 3 % or by one bin, whose diameter is smaller
// than the ideal one's, still gives the bin of the longest ideal pair.
TEST(Delta, BinsCoverEveryIdealDistance)
{
    Workbench wb = builtWorkbench(kCopper);
    const NodeList& ideal = wb.model.nodesIni;
    double longest = 0;
    for (std::size_t i = 0; i < ideal.size(); ++i)
        for (std::size_t j = i + 1; j < ideal.size(); ++j)
            longest = std::max(longest, nodesDist(ideal[i], ideal[j]));
    const double w = 0.0625;
    for (const double factor : {0.97, 1 - w / modelDiameter(ideal), 1.03}) {
        modify(wb.model, scaledBy(factor));
        RecordingHost host;
        ASSERT_TRUE(wb.runDelta({w, false}, host)) << factor;
        EXPECT_EQ(wb.delta.distances[wb.delta.nbins() - 1], std::floor(longest / w) * w) << factor;
        EXPECT_NEAR(wb.delta.hist[0][wb.delta.nbins() - 1], factor - 1, 1e-12) << factor;
        EXPECT_TRUE(host.errors().empty()) << factor;
    }
}

// Atoms shaken off their places: the lanes of all cores give what the
// sequential loop gives, and the same bits on every run.
TEST(Delta, ParallelSumsMatchTheSequentialLoopAndRepeat)
{
    Workbench wb = builtWorkbench(kZincBlende);
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> shake(-0.2, 0.2);
    modify(wb.model, [&](StGrainNode& n) { n.x += shake(rng), n.y += shake(rng), n.z += shake(rng); });
    const std::vector<double> reference = sequentialDelta(wb.model, 0.05);
    std::vector<std::uint64_t> firstBits;
    for (int run = 0; run < 3; ++run) {
        RecordingHost host;
        ASSERT_TRUE(wb.runDelta({0.05, false}, host));
        const std::vector<double> delta = values(wb.delta.hist[0]);
        ASSERT_EQ(delta.size(), reference.size());
        for (std::size_t c = 0; c < delta.size(); ++c)
            ASSERT_NEAR(delta[c], reference[c], 1e-12) << c;
        std::vector<std::uint64_t> bits;
        for (const double v : delta)
            bits.push_back(std::bit_cast<std::uint64_t>(v));
        if (run == 0)
            firstBits = bits;
        EXPECT_EQ(bits, firstBits) << run;
    }
}

// A refused start leaves the δ(r) result as it was.
TEST(Delta, RefusalsLeaveTheResultAsItWas)
{
    Workbench wb = builtWorkbench(kCopper);
    modify(wb.model, scaledBy(1.01));
    RecordingHost first;
    ASSERT_TRUE(wb.runDelta({}, first));
    const std::vector<double> before = values(wb.delta.hist[0]);
    const std::size_t atoms = wb.model.nodesIni.size();
    const struct {
        const char* what;
        std::function<void(GrainModel&)> change;
        double binWidth;
        std::string message;
    } cases[] = {
        {"no modified model", [](GrainModel& m) { m.nodesMod.clear(); }, 0.0625, kDeltaNoSize},
        {"one atom", [](GrainModel& m) { m.nodesIni.resize(1), m.nodesMod.resize(1); }, 0.0625, kDeltaNoSize},
        {"bin width 0", [](GrainModel&) {}, 0, kDeltaNoSize},
        {"negative bin width", [](GrainModel&) {}, -0.0625, kBinWidthNotPositive},
        {"10^10 bins", [](GrainModel&) {}, 1e-9, kAllocFailureMessage},
        {"an atom less", [](GrainModel& m) { m.nodesMod.pop_back(); }, 0.0625,
         "calcDelta: the ideal model has " + std::to_string(atoms) + " atoms and the modified one " +
             std::to_string(atoms - 1) + "; delta(r) pairs the same atoms of both.   STOP"},
    };
    for (const auto& c : cases) {
        Workbench changed;
        changed.model.nodesIni = wb.model.nodesIni;
        changed.model.nodesMod = wb.model.nodesMod;
        changed.delta = wb.delta;
        c.change(changed.model);
        RecordingHost host;
        EXPECT_FALSE(changed.runDelta({c.binWidth, false}, host)) << c.what;
        EXPECT_EQ(host.errors(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_TRUE(host.lines().empty() || host.lines().back().find("CALCULATIONS") == std::string::npos) << c.what;
        EXPECT_EQ(values(changed.delta.hist[0]), before) << c.what;
    }
}

// An ideal distance beyond the last bin ends the run: the message names the
// last bin needed, then "calculations terminated", and the result is empty.
// Atoms on a line at 0, 1 and 5 Å: pairs at 1, 4 and 5 Å in bins of 1 Å.
TEST(Delta, DistanceBeyondTheBinsEndsTheRun)
{
    GrainModel model;
    for (const double x : {0.0, 1.0, 5.0}) {
        StGrainNode n;
        n.x = x;
        model.nodesIni.push_back(n);
    }
    model.nodesMod = model.nodesIni;
    RecordingHost host;
    auto job = startDelta(model, 1.0, false, host);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->nbins, 12u);
    job->nbins = 3;
    StResPdh result;
    EXPECT_FALSE(calcDelta(*job, result, host));
    EXPECT_EQ(host.errors(), (std::vector<std::string>{"bin>=size, bin=5, size=3", kTerminatedMessage}));
    EXPECT_FALSE(result.present());
}

TEST(Delta, StopEmptiesTheResult)
{
    Workbench wb = builtWorkbench({.a = "3.61", .radius = "20"});
    modify(wb.model, scaledBy(1.01));
    RecordingHost host;
    ASSERT_TRUE(wb.runDelta({}, host));
    RecordingHost stopped;
    stopped.stopAtProgress(1);
    EXPECT_FALSE(wb.runDelta({}, stopped));
    EXPECT_EQ(stopped.errors(), std::vector<std::string>{kTerminatedMessage});
    EXPECT_FALSE(wb.delta.present());
    EXPECT_LT(stopped.progress(), stopped.progressMax() / 4);
}

// A new model discards the δ(r) of the old one.
TEST(Delta, BuildingDiscardsTheResult)
{
    Workbench wb = builtWorkbench(kCopper);
    modify(wb.model, scaledBy(1.01));
    RecordingHost host;
    ASSERT_TRUE(wb.runDelta({}, host));
    ASSERT_EQ(wb.build(grainex::testing::grainInputs(kCopper), host), BuildStatus::Built);
    EXPECT_FALSE(wb.delta.present());
}

class DeltaOfPair : public grainex::testing::TempFolderTest {};

// A ".bap" pair loads its two lists in the order they were saved, atom by
// atom (each sorted by element, file order kept within one): the strain of a
// zinc-blende grain comes back, to the 6 digits of the nodes files.
TEST_F(DeltaOfPair, LoadedPairKeepsItsOrder)
{
    Workbench wb = builtWorkbench(kZincBlende);
    modify(wb.model, scaledBy(1.01));
    RecordingHost host;
    const std::string name = (folder_ / "zns.bap").string();
    NodesSaveTexts texts;
    texts.element1 = "Zn", texts.element2 = "S";
    ASSERT_TRUE(saveNodes(name, wb.model, texts, host));
    NodesPairLoad pair;
    ASSERT_TRUE(openNodesPair(name, {}, {"Zn", "S"}, host, pair));
    Workbench loaded;
    applyNodesPair(std::move(pair), loaded.model);
    ASSERT_TRUE(loaded.runDelta({0.0625, false}, host));
    ASSERT_GT(loaded.delta.nbins(), 10u);
    for (std::size_t c = 0; c < loaded.delta.nbins(); ++c)
        ASSERT_NEAR(loaded.delta.hist[0][c], 0.01, 2e-5) << c;
}
