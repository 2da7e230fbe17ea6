// Saving histogram results in every form and loading them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/number_text.h"
#include "histogram/hist_files.h"
#include "histogram/pdh_text.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"
#include "support/unprivileged_files.h"

using namespace grainex;
using grainex::testing::fileText;
using grainex::testing::RecordingHost;
using grainex::testing::TempFolderTest;
using grainex::testing::UnprivilegedFiles;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kElements = {"H", "Cu", "Zn", "S"};

// nbins bins on the grid k·w with nhist histograms; bin k of histogram h holds
// (k + 1)·(h + 1) / 3 from bin firstFilled on, 0 before it.
StResPdh makeResult(std::size_t nbins, std::size_t nhist, std::size_t firstFilled = 0, double w = 0.0625)
{
    StResPdh pdh;
    RecordingHost host;
    pdh.allocMem(nbins, nhist, host);
    for (std::size_t k = 0; k < nbins; ++k) {
        pdh.distances[k] = static_cast<double>(k) * w;
        for (std::size_t h = 0; h < nhist; ++h)
            pdh.hist[h][k] = k < firstFilled ? 0 : static_cast<double>((k + 1) * (h + 1)) / 3;
    }
    pdh.binWidth = w;
    pdh.monoatomic = nhist == 1;
    pdh.atoms = 1289;
    return pdh;
}

StGrainPrm cuGrain()
{
    StGrainPrm prm;
    prm.lattPrm = 3.615;
    prm.radius = 10;
    prm.atomName1 = "Cu";
    prm.atomName2 = "";
    prm.numOfAtoms = 1289;
    return prm;
}

StGrainPrm znsGrain()
{
    StGrainPrm prm;
    prm.lattPrm = 5.4;
    prm.radius = 16;
    prm.biatomic = true;
    prm.atomName1 = "Zn";
    prm.atomName2 = "S";
    prm.numOfAtoms = 2000;
    return prm;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        out.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return out;
}

std::string header(const std::string& sizeTag, const std::string& atoms, const std::string& count,
                   const std::string& lattice = "3.615", const std::string& radius = "10")
{
    return "#date: 15.12.2026, 10:11:12\r\n#sizeRC: " + sizeTag + "\r\n#latticeParam: " + lattice +
           "\r\n#grainRadius: " + radius + "\r\n#structure: fcc\r\n#sphere: 0\r\n#modified: 0\r\n#atoms: " + atoms +
           "\r\n#numOfatoms: " + count + "\r\n";
}

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

class HistFiles : public TempFolderTest {
protected:
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    bool save(const std::string& name, const StResPdh& pdh, const StGrainPrm& prm, bool sepFiles = false,
              const std::string& hcp = "")
    {
        return saveHist(path(name), pdh, HistSaveModel{prm, "fcc", hcp, sepFiles, "15.12.2026", "10:11:12"}, host_);
    }
    std::optional<HistLoad> open(const std::string& name, const StResPdh& current = {})
    {
        return openHistFile(path(name), current, kElements, host_);
    }

    RecordingHost host_;
};

TEST_F(HistFiles, TextTableByteForByte)
{
    StResPdh pdh = makeResult(3, 3, 1, 0.1);
    pdh.oneBinMode = true;
    ASSERT_TRUE(save("zns.his", pdh, znsGrain()));
    const std::string expected = "#: PDH file\r\n#: bin mode: single\r\n" +
                                 header("2\t4", "Zn\tS", "2000", "5.4", "16") +
                                 "#binWidth: 0.1\r\n#comment: \r\n# d(r)\tRii\tRij\tRjj\r\n"
                                 "0.1\t0.666666666667\t1.33333333333\t2\r\n"
                                 "0.2\t1\t2\t3\r\n";
    EXPECT_EQ(fileText(folder_ / "zns.his"), expected);
    EXPECT_EQ(host_.lines(), (std::vector<std::string>{"histogram data were saved to file:", path("zns.his")}));
}

// 322 bins with the first 40 empty: the compact form starts at bin 40, the
// full form writes every bin. A bin counts when a value is greater than 0.
TEST_F(HistFiles, CompactAndFullTextForms)
{
    StResPdh pdh = makeResult(322, 1, 40);
    pdh.hist[0][5] = -1;
    pdh.hist[0][6] = std::nan("");
    ASSERT_TRUE(save("a.his", pdh, cuGrain()));
    ASSERT_TRUE(save("a.lhs", pdh, cuGrain()));
    const auto compact = lines(fileText(folder_ / "a.his"));
    const auto full = lines(fileText(folder_ / "a.lhs"));
    EXPECT_EQ(compact[3], "#sizeRC: 282\t2");
    EXPECT_EQ(compact.size(), 2 + 9 + 3 + 282u);
    EXPECT_EQ(compact[14], "2.5\t13.6666666667");
    EXPECT_EQ(full[3], "#sizeRC: 322\t2");
    EXPECT_EQ(full.size(), 2 + 9 + 3 + 322u);
    EXPECT_EQ(full[14], "0\t0");
}

// The "#:" lines, the bin mode and the bin width describe the result, not
// the controls as they are when the file is saved.
TEST_F(HistFiles, ExtendedLinesFollowTheResult)
{
    struct Case {
        std::uint32_t kind;
        std::string hcp;
        bool oneBin;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {0, "ABAC", false, {"#: PDH file", "#: bin mode: double"}},
        {1, "ABAC", true, {"#: RDH file", "#: bin mode: single", "#: ABAC"}},
        {1, "", false, {"#: RDH file", "#: bin mode: double"}},
    };
    for (const auto& c : cases) {
        StResPdh pdh = makeResult(4, 1, 0, 1.0 / 3);
        pdh.kind = c.kind;
        pdh.oneBinMode = c.oneBin;
        ASSERT_TRUE(save("x.his", pdh, cuGrain(), false, c.hcp));
        const auto got = lines(fileText(folder_ / "x.his"));
        const std::vector<std::string> extended(got.begin(), got.begin() + static_cast<long>(c.expected.size()));
        EXPECT_EQ(extended, c.expected) << c.kind << " " << c.hcp;
        EXPECT_EQ(got[c.expected.size()].substr(0, 6), "#date:");
        EXPECT_EQ(got[c.expected.size() + 9], "#binWidth: 0.3333333333333333");
    }
}

TEST_F(HistFiles, BinaryLayout)
{
    for (const auto& [nhist, bytes] : {std::pair{1u, 5192u}, std::pair{3u, 10356u}}) {
        ASSERT_TRUE(save("b.bhs", makeResult(322, nhist), nhist == 1 ? cuGrain() : znsGrain()));
        const std::string data = fileText(folder_ / "b.bhs");
        ASSERT_EQ(data.size(), bytes);
        EXPECT_EQ(data.substr(0, 12),
                  std::string("\0\0\0\0\x42\x01\0\0", 8) + static_cast<char>(nhist) + std::string(3, '\0'));
        EXPECT_EQ(data[20], nhist == 1 ? 0 : 1);
        EXPECT_EQ(data.substr(29, 5), "dataX");
        for (std::size_t k = 0; k < nhist; ++k)
            EXPECT_EQ(data.substr(34 + 322 * 8 + k * (6 + 322 * 8), 6), "dataY" + std::to_string(k));
    }
    EXPECT_TRUE(host_.lines().empty());
}

TEST_F(HistFiles, BinaryRoundTripIsExact)
{
    StResPdh pdh = makeResult(257, 3, 7, 0.1);
    pdh.hist[1][9] = 1e-300;
    pdh.hist[2][200] = -0.0;
    pdh.elemA = 2;
    pdh.elemB = 3;
    pdh.kind = 1;
    pdh.oneBinMode = true;
    ASSERT_TRUE(save("b.bhs", pdh, znsGrain()));
    const auto load = open("b.bhs", pdh);
    ASSERT_TRUE(load);
    const StResPdh& got = load->result;
    EXPECT_TRUE(std::equal(got.distances.begin(), got.distances.end(), pdh.distances.begin(), pdh.distances.end()));
    ASSERT_EQ(got.hist.size(), 3u);
    for (std::size_t h = 0; h < 3; ++h)
        for (std::size_t k = 0; k < pdh.nbins(); ++k)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(got.hist[h][k]), std::bit_cast<std::uint64_t>(pdh.hist[h][k]));
    EXPECT_EQ(got.binWidth, 0.1);
    EXPECT_FALSE(got.monoatomic);
    EXPECT_EQ(got.fileName, path("b.bhs"));
    // What a binary file does not hold stays as it was.
    EXPECT_EQ(std::tie(got.elemA, got.elemB, got.kind, got.oneBinMode, got.atoms),
              std::tie(pdh.elemA, pdh.elemB, pdh.kind, pdh.oneBinMode, pdh.atoms));
    EXPECT_EQ(load->storedLattPrm, 5.4);
    EXPECT_FALSE(load->header);
    EXPECT_EQ(host_.lines().back(), "data loaded from file: " + path("b.bhs"));

    // The monoatomic flag follows the histogram count.
    ASSERT_TRUE(save("m.bhs", makeResult(5, 1), cuGrain()));
    EXPECT_TRUE(open("m.bhs", pdh)->result.monoatomic);
}

// Text tables keep 12 significant digits; the bin width and the model come
// back from the file, and the element indices from its atom names.
TEST_F(HistFiles, TextRoundTrip)
{
    struct Case {
        const char* name;
        std::size_t nhist;
        StGrainPrm prm;
        std::int32_t elemA, elemB;
    };
    const std::vector<Case> cases = {
        {"cu.lhs", 1, cuGrain(), 1, -1},
        {"zns.his", 3, znsGrain(), 2, 3},
        {"rdh.lhs", 4, znsGrain(), 2, 3},
    };
    for (const auto& c : cases) {
        StResPdh pdh = makeResult(50, c.nhist, 0, 1.0 / 7);
        pdh.oneBinMode = true;
        pdh.kind = c.nhist == 4 ? 1 : 0;
        ASSERT_TRUE(save(c.name, pdh, c.prm));
        StResPdh before;
        before.elemA = before.elemB = 0;
        const auto load = open(c.name, before);
        ASSERT_TRUE(load) << c.name;
        const StResPdh& got = load->result;
        ASSERT_EQ(got.hist.size(), c.nhist) << c.name;
        ASSERT_EQ(got.nbins(), 50u);
        for (std::size_t k = 0; k < 50; ++k) {
            EXPECT_EQ(got.distances[k], parseNumber(fmtG(pdh.distances[k], 12)));
            for (std::size_t h = 0; h < c.nhist; ++h)
                EXPECT_EQ(got.hist[h][k], parseNumber(fmtG(pdh.hist[h][k], 12)));
        }
        EXPECT_EQ(got.binWidth, 1.0 / 7) << c.name;
        EXPECT_EQ(load->binWidthText, "0.142857142857143");
        EXPECT_EQ(got.monoatomic, !c.prm.biatomic);
        EXPECT_EQ(got.atoms, c.prm.numOfAtoms);
        EXPECT_EQ(std::pair(got.elemA, got.elemB), std::pair(c.elemA, c.elemB)) << c.name;
        EXPECT_EQ(got.kind, pdh.kind);
        EXPECT_TRUE(got.oneBinMode);
        EXPECT_EQ(got.fileName, path(c.name));
        ASSERT_TRUE(load->header);
        EXPECT_EQ(load->header->atomName1, c.prm.atomName1);
        EXPECT_EQ(load->header->atomName2, c.prm.atomName2);
        EXPECT_EQ(load->header->latticeText, c.prm.biatomic ? "5.4" : "3.615");
        EXPECT_EQ(host_.lines().back(), "data loaded from file: " + path(c.name));

        // A second trip writes the same table.
        ASSERT_TRUE(save("again.lhs", got, c.prm));
        const auto first = lines(fileText(folder_ / c.name)), second = lines(fileText(folder_ / "again.lhs"));
        EXPECT_EQ(std::vector(first.end() - 50, first.end()), std::vector(second.end() - 50, second.end()));
    }
}

TEST_F(HistFiles, SplitFilesAndTheirSummary)
{
    StResPdh pdh = makeResult(1000, 3, 718);
    pdh.hist[1][100] = std::nan("");  // not 0, so written even in the compact form
    pdh.hist[2][999] = 0;
    ASSERT_TRUE(save("b.his", pdh, znsGrain(), true));
    const std::string ii = fileText(folder_ / "b.ii.his");
    const std::string head = "#:hsize:\t14\r\n#:type:\t PDH I-I distribution\r\n" +
                             header("282\t1 ", "Zn", "2000", "5.4", "16") +
                             "#binwidth:\t0.0625\r\n#comment:\tPDH with no empty slots\r\n#d(r)\tII\r\n";
    EXPECT_EQ(ii.substr(0, head.size()), head);
    EXPECT_TRUE(ii.ends_with("\r\n"));
    EXPECT_EQ(lines(ii)[14], "44.875\t239.667");
    EXPECT_EQ(lines(ii).size(), 14 + 282u);
    const auto ij = lines(fileText(folder_ / "b.ij.his"));
    EXPECT_EQ(ij[3], "#sizeRC: 283\t1 ");
    EXPECT_EQ(ij[9], "#atoms: Zn-S");
    EXPECT_EQ(ij[14], "6.25\tnan");
    const auto jj = lines(fileText(folder_ / "b.jj.his"));
    EXPECT_EQ(jj[1], "#:type:\t PDH J-J distribution");
    EXPECT_EQ(jj[3], "#sizeRC: 281\t1 ");
    EXPECT_EQ(jj[9], "#atoms: S");
    EXPECT_EQ(jj[13], "#d(r)\tJJ");
    EXPECT_EQ(fileText(folder_ / "b.hsm"), path("b.ii.his") + "\r\n" + path("b.ij.his") + "\r\n" + path("b.jj.his"));
    EXPECT_EQ(host_.lines(),
              (std::vector<std::string>{"*", "histogram data were saved to files:",
                                        "histogram Zn-Zn" + path("b.ii.his"), "histogram Zn-S" + path("b.ij.his"),
                                        "histogram S-S" + path("b.jj.his"), "summary " + path("b.hsm"), "*"}));

    // Any other extension writes every bin and fills the four reserved digits.
    ASSERT_TRUE(save("b.lhs", pdh, znsGrain(), true));
    const auto full = lines(fileText(folder_ / "b.jj.lhs"));
    EXPECT_EQ(full[3], "#sizeRC: 1000\t1");
    EXPECT_EQ(full.size(), 14 + 1000u);
    EXPECT_EQ(full.back(), "62.4375\t0");

    // Without "pdhsepfiles" one table holds the three histograms.
    ASSERT_TRUE(save("one.his", pdh, znsGrain(), false));
    EXPECT_EQ(lines(fileText(folder_ / "one.his"))[13], "# d(r)\tRii\tRij\tRjj");
    EXPECT_FALSE(fs::exists(folder_ / "one.ii.his"));
}

// Loading the summary gives the three histograms in order, each for its
// diagram, and leaves the B–B one as the result.
TEST_F(HistFiles, SummaryLoadsTheThreeFiles)
{
    const StResPdh pdh = makeResult(100, 3, 10, 0.05);
    ASSERT_TRUE(save("b.lhs", pdh, znsGrain(), true));
    const auto load = open("b.hsm");
    ASSERT_TRUE(load);
    ASSERT_EQ(load->summaryParts.size(), 3u);
    ASSERT_EQ(load->summaryHeaders.size(), 3u);
    for (std::size_t part = 0; part < 3; ++part) {
        ASSERT_TRUE(load->summaryHeaders[part]);
        EXPECT_EQ(load->summaryHeaders[part]->atomName1, (std::array{"Zn", "Zn-S", "S"}[part]));
        const StResPdh& got = load->summaryParts[part];
        ASSERT_EQ(got.hist.size(), 1u);
        for (std::size_t k = 0; k < 100; ++k)
            ASSERT_EQ(got.hist[0][k], parseNumber(fmtG(pdh.hist[part][k], 6)));
        EXPECT_EQ(got.fileName, path(std::string("b.") + std::array{"ii", "ij", "jj"}[part] + ".lhs"));
    }
    EXPECT_EQ(load->result.fileName, path("b.jj.lhs"));
    EXPECT_EQ(load->result.elemA, 3);  // the J-J file names S alone
    EXPECT_EQ(load->header->atomName1, "S");
    EXPECT_EQ(load->result.binWidth, 0.05);
}

TEST_F(HistFiles, SummaryNamesAreLinesRelativeToItsFolder)
{
    fs::create_directories(folder_ / "with blank");
    const StResPdh pdh = makeResult(20, 3);
    ASSERT_TRUE(saveHist((folder_ / "with blank" / "b c.his").string(), pdh,
                         HistSaveModel{znsGrain(), "fcc", "", true, "15.12.2026", "10:11:12"}, host_));
    std::ofstream(folder_ / "with blank" / "rel.hsm") << "b c.ii.his\n\n  \r\nb c.ij.his\r\nb c.jj.his\n";
    EXPECT_TRUE(open("with blank/rel.hsm"));
}

TEST_F(HistFiles, SummaryFailuresChangeNothing)
{
    ASSERT_TRUE(save("b.his", makeResult(20, 3), znsGrain(), true));
    struct Case {
        const char* text;
        const char* logged;  // a line of the log, or "" for none beyond the box
        std::string box;
    };
    const std::string hsm = path("s.hsm");
    const std::vector<Case> cases = {
        {"s.hsm\ns.hsm\ns.hsm",
         "a summary file cannot name another summary file: ", "Error, couldn't read data from: " + hsm},
        {"b.ii.his\nb.ij.his", "a summary file names three histogram files, ",
         "Error, couldn't read data from: " + hsm},
        {"b.ii.his\nmissing.his\nb.jj.his", "", "Error, couldn't open file: " + path("missing.his") + " for reading"},
    };
    for (const auto& c : cases) {
        std::ofstream(folder_ / "s.hsm") << c.text;
        RecordingHost host;
        EXPECT_FALSE(openHistFile(hsm, {}, kElements, host)) << c.text;
        EXPECT_EQ(host.errors(), std::vector<std::string>{c.box}) << c.text;
        const auto log = host.lines();
        EXPECT_TRUE(std::string(c.logged).empty() ||
                    std::any_of(log.begin(), log.end(), [&](const auto& l) { return l.starts_with(c.logged); }))
            << c.text;
    }
}

// A target that exists and may not be written keeps its text, as does every
// file of a split save that could not open all three; no temporary stays.
TEST_F(HistFiles, UnwritableTargets)
{
    fs::permissions(folder_, fs::perms::all);
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    for (const char* name : {"locked.his", "b.ij.his"}) {
        std::ofstream(folder_ / name) << "keep";
        fs::permissions(folder_ / name, readOnly);
    }
    {
        UnprivilegedFiles nobody;
        EXPECT_FALSE(save("locked.his", makeResult(3, 1), cuGrain()));
        EXPECT_FALSE(save("missing/x.bhs", makeResult(3, 1), cuGrain()));
        EXPECT_FALSE(save("b.his", makeResult(3, 3), znsGrain(), true));
    }
    EXPECT_EQ(host_.errors(),
              (std::vector<std::string>{"Error, couldn't open file: " + path("locked.his") + " for writing",
                                        "Error, couldn't open file: " + path("missing/x.bhs") + " for writing",
                                        "Error, couldn't open file for writing"}));
    EXPECT_EQ(host_.lines(), std::vector<std::string>{" error during file writing"});
    EXPECT_EQ(fileText(folder_ / "locked.his"), "keep");
    EXPECT_EQ(fileText(folder_ / "b.ij.his"), "keep");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

// A summary that cannot be written leaves the three data files, and the save
// reports the failure.
TEST_F(HistFiles, UnwritableSummaryKeepsTheDataFiles)
{
    fs::create_directories(folder_ / "b.hsm");
    EXPECT_FALSE(save("b.his", makeResult(3, 3), znsGrain(), true));
    EXPECT_EQ(host_.errors(), std::vector<std::string>{"Error, couldn't open file: " + path("b.hsm") + " for writing"});
    for (const char* part : {"b.ii.his", "b.ij.his", "b.jj.his"})
        EXPECT_TRUE(fs::is_regular_file(folder_ / part)) << part;
    EXPECT_FALSE(contains(host_.lines(), "summary " + path("b.hsm")));
}

TEST(HistParameterSummary, LinesAndPrecision)
{
    StResPdh pdh;
    pdh.atoms = 4;
    pdh.binWidth = 1.0 / 3;
    pdh.oneBinMode = true;
    std::ostringstream out;
    out << pdh << 1.0 / 3;
    EXPECT_EQ(out.str(), "** PDH calculation parameters:\r\natoms: 4\r\nbin width: 0.333333333\r\nmonoatomic: 0\r\n"
                         "bin mode: 10.333333");
    pdh.fileName = "a b.his";
    pdh.monoatomic = true;
    std::ostringstream named;
    named << pdh;
    EXPECT_EQ(named.str(), "** PDH calculation parameters:\r\ndata from file: a b.his\r\natoms: 4\r\n"
                           "bin width: 0.333333333\r\nmonoatomic: 1\r\nbin mode: 1");
}

}  // namespace
