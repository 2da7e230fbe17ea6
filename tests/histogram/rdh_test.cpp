#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "app/workbench.h"
#include "histogram/hist_files.h"
#include "histogram/rdh.h"
#include "support/grains.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::builtWorkbench;
using grainex::testing::elementIndex;
using grainex::testing::GrainSpec;
using grainex::testing::RecordingHost;

namespace {

const GrainSpec kCopper{.a = "3.61", .radius = "12"};
const GrainSpec kZincBlende{
    .a = "5.4", .radius = "12", .lattice = LatticeChoice::ZincBlende, .biatomic = true, .elementA = "Zn"};

double total(const StDataGeneric<double>& h)
{
    return std::accumulate(h.begin(), h.end(), 0.0);
}

std::size_t firstFilledBin(const StDataGeneric<double>& h)
{
    std::size_t k = 0;
    while (k < h.size() && h[k] == 0)
        ++k;
    return k;
}

StGrainNode node(double x, double y, double z)
{
    StGrainNode n;
    n.x = x, n.y = y, n.z = z;
    n.r = std::sqrt(calcRadius2(x, y, z));
    return n;
}

// A biatomic model of the given atoms, kind A first.
GrainModel biatomicModel(NodeList nodes, std::uint64_t atomsA, std::int32_t centre)
{
    GrainModel model;
    model.grainPrm.biatomic = true;
    model.grainPrm.numOfAtomsA = atomsA;
    model.grainPrm.maxDist = modelDiameter(nodes);
    model.nodesIni = std::move(nodes);
    model.centerGNindex = centre;
    return model;
}

}  // namespace

// Around the atom at the origin of an fcc sphere: N − 1 distances in both
// modes, the first shell at a/√2, half the PDH's bins.
TEST(Rdh, MonoatomicShellsAroundTheOrigin)
{
    Workbench wb = builtWorkbench(kCopper);
    const double n = static_cast<double>(wb.model.nodesIni.size());
    for (const bool oneBin : {true, false}) {
        RecordingHost host;
        ASSERT_TRUE(wb.runRdh({0.0625, oneBin, false}, host));
        const StResPdh& res = wb.pdh;
        ASSERT_EQ(res.hist.size(), 1u);
        EXPECT_EQ(res.nbins(), pdhBinCount(wb.model.grainPrm.maxDist / 2, 0.0625));
        EXPECT_NEAR(total(res.hist[0]), n - 1, 1e-9);
        EXPECT_EQ(firstFilledBin(res.hist[0]), static_cast<std::size_t>(3.61 / std::sqrt(2.0) / 0.0625));
        EXPECT_EQ(res.kind, 1u);
        EXPECT_EQ(res.oneBinMode, oneBin);
        EXPECT_EQ(res.elemA, elementIndex("Cu"));
        EXPECT_EQ(res.atoms, n);
        EXPECT_EQ(host.lines(), (std::vector<std::string>{"  ", "... RDH CALCULATIONS ..."}));
        EXPECT_EQ(host.progressMax(), n - 1);
        EXPECT_EQ(host.progress(), n - 1);
        EXPECT_EQ(host.tones(), 0);
    }
}

// D = 20 Å, w = 0.0625 Å: 162 bins around one atom, 322 for a biatomic model.
TEST(Rdh, BinCounts)
{
    for (const auto& [spec, nbins] : {std::pair{kCopper, 162u}, std::pair{kZincBlende, 322u}}) {
        Workbench wb = builtWorkbench(spec);
        wb.model.grainPrm.maxDist = 20;
        RecordingHost host;
        const auto job = startRdh(wb.model, 0.0625, true, false, host);
        ASSERT_TRUE(job);
        EXPECT_EQ(job->pairs.nbins, nbins);
    }
}

// The zinc-blende grain's centre atom and its partner a·(¼, ¼, ¼) away: each
// sees its own kind first at a/√2 and the other kind at the bond length a·√3/4.
// The four histograms hold every atom, less the two centres' own distances.
TEST(Rdh, BiatomicFourHistogramsAroundBothCentres)
{
    Workbench wb = builtWorkbench(kZincBlende);
    const double n = static_cast<double>(wb.model.nodesIni.size()), nA = n / 2;
    RecordingHost host;
    ASSERT_TRUE(wb.runRdh({0.0625, true, false}, host));
    const StResPdh& res = wb.pdh;
    ASSERT_EQ(res.hist.size(), 4u);
    const double totals[] = {nA - 1, n - nA, n - nA - 1, nA};
    const double firstShell[] = {5.4 / std::sqrt(2.0), 5.4 * std::sqrt(3.0) / 4, 5.4 / std::sqrt(2.0),
                                 5.4 * std::sqrt(3.0) / 4};
    for (std::size_t h = 0; h < 4; ++h) {
        EXPECT_EQ(total(res.hist[h]), totals[h]) << h;
        EXPECT_EQ(firstFilledBin(res.hist[h]), static_cast<std::size_t>(firstShell[h] / 0.0625)) << h;
    }
    EXPECT_EQ(res.nbins(), pdhBinCount(wb.model.grainPrm.maxDist, 0.0625));
    EXPECT_EQ(std::pair(res.elemA, res.elemB), std::pair(elementIndex("Zn"), elementIndex("S")));
    EXPECT_FALSE(res.monoatomic);
    EXPECT_EQ(host.progressMax(), 2 * n);
}

// Which atoms the biatomic run takes as centres. Kind A: (0,0,0), (1,0,0),
// (2,0,0), centroid at 1 Å. Kind B as given.
TEST(Rdh, BiatomicCentres)
{
    const NodeList kindA = {node(0, 0, 0), node(1, 0, 0), node(2, 0, 0)};
    const struct {
        const char* what;
        NodeList kindB;
        std::int32_t modelCentre;
        bool alwaysSearch;
        std::uint64_t centreA, centreB;
    } cases[] = {
        {"the model's centre and its partner", {node(0.5, 0, 0), node(3, 0, 0), node(4, 0, 0)}, 1, false, 1, 4},
        {"searched when asked", {node(0.5, 0, 0), node(3, 0, 0), node(4, 0, 0)}, 1, true, 0, 3},
        {"searched without a centre", {node(0.5, 0, 0), node(3, 0, 0), node(4, 0, 0)}, -1, false, 0, 3},
        // Centroid at 2.17 Å: the last B atom nearer is the one at 2 Å.
        {"the last inside the centroid", {node(0.5, 0, 0), node(2, 0, 0), node(4, 0, 0)}, -1, false, 0, 4},
        // Centroid 2/3 Å from the origin: no B atom is nearer; the A centre's partner.
        {"none inside the centroid", {node(0, 2, 0), node(0, -2, 0), node(0, 0, 2)}, -1, false, 0, 3},
        // A centre whose partner would lie beyond the list: searched.
        {"a partner beyond the list", {node(0.5, 0, 0), node(3, 0, 0)}, 2, false, 0, 3},
    };
    for (const auto& c : cases) {
        NodeList nodes = kindA;
        nodes.insert(nodes.end(), c.kindB.begin(), c.kindB.end());
        const GrainModel model = biatomicModel(nodes, kindA.size(), c.modelCentre);
        RecordingHost host;
        const auto job = startRdh(model, 0.0625, true, c.alwaysSearch, host);
        ASSERT_TRUE(job) << c.what;
        EXPECT_EQ(std::pair(job->centreA, job->centreB), std::pair(c.centreA, c.centreB)) << c.what;
    }
}

// A model whose kinds are not split in equal halves: the model's count of
// kind A divides them; without one, the halves do.
TEST(Rdh, BiatomicKindsFollowTheModelsCount)
{
    const NodeList nodes = {node(0, 0, 0), node(1, 0, 0), node(0, 1, 0), node(0, 0, 1), node(3, 0, 0)};
    for (const auto& [atomsA, used] : {std::pair{4u, 4u}, std::pair{0u, 2u}, std::pair{5u, 2u}}) {
        Workbench wb;
        wb.model = biatomicModel(nodes, atomsA, 0);
        RecordingHost host;
        ASSERT_TRUE(wb.runRdh({0.0625, true, false}, host)) << atomsA;
        EXPECT_EQ(wb.pdh.atomsA, used);
        EXPECT_EQ(total(wb.pdh.hist[0]), used - 1.0) << atomsA;
        EXPECT_EQ(total(wb.pdh.hist[3]), used) << atomsA;
    }
}

TEST(Rdh, RefusalsLeaveTheHistogramAsItWas)
{
    Workbench shifted = builtWorkbench(kCopper);
    for (auto& n : shifted.model.nodesIni)
        n.r += 0.5;
    Workbench single = builtWorkbench(kZincBlende);
    single.model.nodesIni.resize(1);
    Workbench copper = builtWorkbench(kCopper);
    const struct {
        Workbench* wb;
        double binWidth;
        const char* message;
    } cases[] = {
        {&copper, 0, kRdhNoBins},
        {&copper, -0.0625, kBinWidthNotPositive},
        {&copper, std::nan(""), kBinWidthNotPositive},
        {&copper, 1e-9, kAllocFailureMessage},
        {&shifted, 0.0625, kRdhNoCentre},
        {&single, 0.0625, kRdhNoKinds},
    };
    for (const auto& c : cases) {
        RecordingHost first;
        ASSERT_TRUE(c.wb->runPdh({}, first));
        const std::vector<double> before(c.wb->pdh.hist[0].begin(), c.wb->pdh.hist[0].end());
        RecordingHost host;
        EXPECT_FALSE(c.wb->runRdh({c.binWidth, true, false}, host)) << c.message;
        EXPECT_EQ(host.errors(), std::vector<std::string>{c.message});
        EXPECT_EQ(std::vector<double>(c.wb->pdh.hist[0].begin(), c.wb->pdh.hist[0].end()), before) << c.message;
        EXPECT_EQ(c.wb->pdh.kind, 0u);
    }
}

TEST(Rdh, StopEmptiesTheHistogram)
{
    for (const GrainSpec& spec : {kCopper, kZincBlende}) {
        Workbench wb = builtWorkbench(spec);
        RecordingHost stopped;
        stopped.stopAtProgress(1);
        EXPECT_FALSE(wb.runRdh({}, stopped));
        EXPECT_EQ(stopped.errors(), std::vector<std::string>{kTerminatedMessage});
        EXPECT_FALSE(wb.pdh.present());
    }
}

TEST(Rdh, ProgressScale)
{
    for (const auto& [distances, inc, max] :
         {std::tuple{19ull, 1.0, 19ll}, std::tuple{2147483647ull, 1.0, 2147483647ll},
          std::tuple{2147483648ull, 0.5, 1073741824ll}}) {
        const PairProgressScale scale = rdhProgressScale(distances);
        EXPECT_EQ(scale.inc, inc) << distances;
        EXPECT_EQ(scale.max, max) << distances;
    }
}

class RdhFile : public grainex::testing::TempFolderTest {};

// A biatomic RDH saved as a text table names its four columns and reads back
// as four histograms.
TEST_F(RdhFile, BiatomicTextTableReadsBackAsFourHistograms)
{
    Workbench wb = builtWorkbench(kZincBlende);
    RecordingHost host;
    ASSERT_TRUE(wb.runRdh({}, host));
    const std::string name = (folder_ / "zns.lhs").string();
    ASSERT_TRUE(saveHist(name, wb.pdh, HistSaveModel{wb.model.grainPrm, "zinc blende", "", false, "", ""}, host));
    EXPECT_NE(grainex::testing::fileText(name).find("# d(r)\tRii\tRij\tRjj\tRji\r\n"), std::string::npos);
    const auto load = openHistFile(name, {}, {}, host);
    ASSERT_TRUE(load);
    ASSERT_EQ(load->result.hist.size(), 4u);
    EXPECT_EQ(load->result.kind, 1u);
    for (std::size_t h = 0; h < 4; ++h)
        EXPECT_EQ(total(load->result.hist[h]), total(wb.pdh.hist[h])) << h;
}
