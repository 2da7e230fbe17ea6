#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>
#include <thread>

#include "app/workbench.h"
#include "histogram/binning.h"
#include "histogram/pair_loops.h"
#include "histogram/pdh.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::RecordingHost;

namespace {
GrainModel builtModel(LatticeChoice lattice, const char* a, const char* r, bool biatomic = false)
{
    GrainModel model;
    BuildInputs in;
    in.latticeText = a;
    in.radiusText = r;
    in.lattice = lattice;
    in.biatomic = biatomic;
    in.elemIndex1 = 3;
    in.atomName1 = "Zn";
    in.elemIndex2 = 7;
    in.atomName2 = "S";
    RecordingHost host;
    EXPECT_EQ(buildGrain(in, model, host), BuildStatus::Built);
    return model;
}

double total(const StDataGeneric<double>& h) { return std::accumulate(h.begin(), h.end(), 0.0); }

// The histogram exactly as the sequential loop over i < j with a binning
// object fills it.
StResPdh sequentialPdh(const NodeList& nodes, double w, bool oneBin, double maxDist)
{
    StResPdh res;
    const std::uint32_t nbins = pdhBinCount(maxDist, w);
    RecordingHost host;
    res.allocMem(nbins, 1, host);
    std::unique_ptr<CFillBin> bin;
    if (oneBin)
        bin = std::make_unique<CSingleBin>(w, res.hist[0].data(), nbins);
    else
        bin = std::make_unique<CDoubleBin>(w, res.hist[0].data(), nbins);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (std::size_t j = i + 1; j < nodes.size(); ++j)
            (*bin)(nodesDist(nodes[i], nodes[j]), i, j);
    return res;
}

// The start step, the run and the commit, as the main window does them.
bool runPdh(const GrainModel& model, StResPdh& res, double w, bool oneBin, RecordingHost& host)
{
    const std::optional<PdhJob> job = startPdh(model, w, oneBin, host);
    if (!job)
        return false;
    StResPdh fresh;
    const bool done = calcPdh(*job, fresh, host);
    res = std::move(fresh);
    return done;
}
}  // namespace

TEST(Pdh, BinCountAndAccumulatedGrid)
{
    EXPECT_EQ(pdhBinCount(20, 0.0625), 322u);
    EXPECT_EQ(pdhBinCount(20, 0), 0u);
    EXPECT_EQ(pdhBinCount(20, -1), 0u);

    GrainModel model = builtModel(LatticeChoice::Fcc, "3.61", "3.61");
    model.grainPrm.maxDist = 20;
    StResPdh res;
    RecordingHost host;
    ASSERT_TRUE(runPdh(model, res, 0.0625, true, host));
    ASSERT_EQ(res.nbins(), 322u);
    EXPECT_EQ(res.distances[321], 20.0625);
    double r = 0;
    for (std::size_t k = 0; k < res.nbins(); ++k, r += 0.0625)
        EXPECT_EQ(res.distances[k], r);
    EXPECT_EQ(host.lines(), (std::vector<std::string>{" at num: 19", "  ", "... PDH CALCULATIONS ..."}));
    EXPECT_EQ(res.elemA, 3);
    EXPECT_TRUE(res.monoatomic);
}

TEST(Pdh, ProgressScale)
{
    const struct {
        std::uint64_t atoms;
        double inc;
        std::int64_t max;
    } cases[] = {{100000, 0.25, 1249975000}, {19, 1.0, 171}, {65535, 1.0, 2147385345}, {1000000, 1.0 / 256, 0}};
    for (const auto& c : cases) {
        const PairProgressScale s = pairProgressScale(c.atoms);
        EXPECT_EQ(s.inc, c.inc) << c.atoms;
        if (c.max) {
            EXPECT_EQ(s.max, c.max) << c.atoms;
        }
        EXPECT_LT(s.max, std::int64_t(1) << 31);
    }
}

// The parallel loops give the one-bin histogram bit for bit, and the two-bin
// one within rounding, on a grain whose atoms were shaken off the lattice.
TEST(Pdh, ParallelLoopsMatchTheSequentialBinning)
{
    GrainModel model = builtModel(LatticeChoice::Fcc, "3.61", "14");
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> shake(-0.3, 0.3);
    for (auto& n : model.nodesIni) {
        n.x += shake(rng);
        n.y += shake(rng);
        n.z += shake(rng);
    }
    model.grainPrm.maxDist = modelDiameter(model.nodesIni);
    const double n = static_cast<double>(model.nodesIni.size());
    for (const bool oneBin : {true, false}) {
        StResPdh res;
        RecordingHost host;
        ASSERT_TRUE(runPdh(model, res, 0.0625, oneBin, host));
        const StResPdh ref = sequentialPdh(model.nodesIni, 0.0625, oneBin, model.grainPrm.maxDist);
        ASSERT_EQ(res.nbins(), ref.nbins());
        for (std::size_t k = 0; k < res.nbins(); ++k) {
            if (oneBin)
                ASSERT_EQ(res.hist[0][k], ref.hist[0][k]) << k;
            else
                ASSERT_NEAR(res.hist[0][k], ref.hist[0][k], 1e-9) << k;
        }
        EXPECT_NEAR(total(res.hist[0]), n * (n - 1) / 2.0, 1e-6);
        EXPECT_EQ(host.progress(), static_cast<std::int64_t>(n * (n - 1) / 2));
        EXPECT_EQ(host.tones(), 0);
    }
}

TEST(Pdh, TwoBinSharesDoNotDependOnTheThreads)
{
    const GrainModel model = builtModel(LatticeChoice::ZincBlende, "5.4", "16", true);
    const NodeList& nodes = model.nodesIni;
    const std::uint64_t n = nodes.size(), nA = n / 2;
    const std::uint32_t nbins = pdhBinCount(model.grainPrm.maxDist, 0.01);
    const PairBlock blocks[] = {{0, nA, 0, nA, true, 0}, {0, nA, nA, n, false, 1}, {nA, n, nA, n, true, 2}};
    std::vector<std::vector<double>> runs;
    for (const unsigned threads : {1u, 2u, 3u, 2u}) {
        std::vector<double> hist(3 * std::size_t(nbins), 0.0);
        const std::vector<double*> targets = {hist.data(), hist.data() + nbins, hist.data() + 2 * nbins};
        RecordingHost host;
        ASSERT_EQ(binPairs(PairCoordinates::of(nodes), blocks, {0.01, false, nbins}, targets, pairProgressScale(n),
                           host, threads),
                  LoopEnd::Finished);
        runs.push_back(std::move(hist));
    }
    for (std::size_t r = 1; r < runs.size(); ++r)
        EXPECT_EQ(runs[r], runs[0]) << r;
}

TEST(Pdh, OneAtomGivesAnEmptyButPresentHistogram)
{
    GrainModel model = builtModel(LatticeChoice::Fcc, "3.61", "3.61");
    model.nodesIni.resize(1);
    StResPdh res;
    RecordingHost host;
    ASSERT_TRUE(runPdh(model, res, 0.0625, true, host));
    EXPECT_TRUE(res.present());
    EXPECT_EQ(total(res.hist[0]), 0.0);
    EXPECT_EQ(res.elemA, 3);
}

TEST(Pdh, BiatomicPartialTotals)
{
    const GrainModel model = builtModel(LatticeChoice::ZincBlende, "5.4", "9", true);
    const double n = static_cast<double>(model.nodesIni.size());
    const double nA = static_cast<double>(model.grainPrm.numOfAtomsA);
    ASSERT_EQ(nA, n / 2);
    for (const bool oneBin : {true, false}) {
        StResPdh res;
        RecordingHost host;
        ASSERT_TRUE(runPdh(model, res, 0.05, oneBin, host));
        ASSERT_EQ(res.hist.size(), 3u);
        EXPECT_NEAR(total(res.hist[0]), nA * (nA - 1) / 2, 1e-6);
        EXPECT_NEAR(total(res.hist[1]), nA * (n - nA), 1e-6);
        EXPECT_NEAR(total(res.hist[2]), (n - nA) * (n - nA - 1) / 2, 1e-6);
        EXPECT_EQ(res.elemA, 3);
        EXPECT_EQ(res.elemB, 7);
        EXPECT_FALSE(res.monoatomic);
    }
    // The A–B histogram holds no pair at distance 0 and its first pair at the
    // zinc-blende bond length a·√3/4.
    StResPdh res;
    RecordingHost host;
    ASSERT_TRUE(runPdh(model, res, 0.01, true, host));
    std::size_t first = 0;
    while (res.hist[1][first] == 0)
        ++first;
    EXPECT_EQ(first, static_cast<std::size_t>(5.4 * std::sqrt(3.0) / 4 / 0.01));
}

TEST(Pdh, RefusedWidthsAndCancellation)
{
    const GrainModel model = builtModel(LatticeChoice::Fcc, "3.61", "20");
    StResPdh res;
    RecordingHost host;
    EXPECT_FALSE(runPdh(model, res, -0.1, true, host));
    EXPECT_EQ(host.errors().back(), "bin width should be greater than 0");
    EXPECT_FALSE(runPdh(model, res, 0, true, host));
    EXPECT_EQ(host.errors().back(), "You must create a model to run PDH calculations");
    EXPECT_FALSE(res.present());

    // Three billion bins would not fit in memory.
    EXPECT_FALSE(runPdh(model, res, model.grainPrm.maxDist / 3e9, true, host));
    EXPECT_EQ(host.errors().back(), "allocMem failure, stdatagen");

    ASSERT_TRUE(runPdh(model, res, 0.0625, true, host));
    RecordingHost stopped;
    stopped.stopAtProgress(1);
    EXPECT_FALSE(runPdh(model, res, 0.0625, false, stopped));
    EXPECT_EQ(stopped.errors(), std::vector<std::string>{"calculations terminated"});
    EXPECT_FALSE(res.present());
    EXPECT_TRUE(res.hist.empty());
}

TEST(Pdh, StopDuringARunEndsItEarly)
{
    const GrainModel model = builtModel(LatticeChoice::Fcc, "3.61", "60");  // ~ 40 000 atoms
    StResPdh res;
    RecordingHost host;
    std::jthread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        host.terminate();
    });
    EXPECT_FALSE(runPdh(model, res, 0.0625, true, host));
    EXPECT_EQ(host.errors(), std::vector<std::string>{"calculations terminated"});
    EXPECT_FALSE(res.present());
}
