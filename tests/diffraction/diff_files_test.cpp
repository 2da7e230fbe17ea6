/*
 * Writes patterns, G(r) and δ(r) to a temporary folder, compares the files line by line with
 * literal texts, and reads them back. Small hand-made results serve where exact digits matter; a
 * computed copper pattern serves the round trip. The recording host keeps the log lines and error
 * messages, which are compared as well. Refused saves and the log frame around a save command
 * close the set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "app/workbench.h"
#include "common/text_lines.h"
#include "diffraction/diff_files.h"
#include "support/grains.h"
#include "support/recording_host.h"
#include "support/temp_folder.h"

using namespace grainex;
using grainex::testing::builtWorkbench;
using grainex::testing::fileText;
using grainex::testing::RecordingHost;
using grainex::testing::shippedElements;
using grainex::testing::TempFolderTest;

namespace {

// Takes both LF and CR LF as a line end, so a comparison of these lines says nothing about which
// of them the file has.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    TextLines reader(text);
    std::string_view line;
    while (reader.next(line))
        out.emplace_back(line);
    return out;
}

StGrainPrm copperGrain()
{
    StGrainPrm prm;
    prm.lattPrm = 3.615;
    prm.radius = 15;
    prm.atomName1 = "Cu";
    prm.numOfAtoms = 1000;
    return prm;
}

const StGrainPrm kCopper = copperGrain();
// Made from kCopper, which has to stand above it: objects at namespace scope are initialised from
// top to bottom within a file.
const ResultFileModel kModel{kCopper, "fcc", "15.12.2026", "10:11:12"};

// The size line is left out here because it depends on the result saved; headerWith puts it in.
const std::vector<std::string> kHeader = {"#date: 15.12.2026, 10:11:12",
                                          "#latticeParam: 3.615",
                                          "#grainRadius: 15",
                                          "#structure: fcc",
                                          "#sphere: 0",
                                          "#modified: 0",
                                          "#atoms: Cu",
                                          "#numOfatoms: 1000"};

// The nine header lines with that size tag.
std::vector<std::string> headerWith(const std::string& size)
{
    std::vector<std::string> header = kHeader;
    // The size line goes second, right after the date.
    header.insert(header.begin() + 1, "#sizeRC: " + size);
    return header;
}

// The first list is taken by value, so it can be extended and returned while the caller's stays as
// it is.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Three points whose columns differ, 2θ in radians.
StDiffPattern smallPattern(std::uint32_t mask)
{
    RecordingHost host;
    StDiffPattern p;
    EXPECT_TRUE(p.allocMem(3, host));
    for (std::size_t i = 0; i < 3; ++i) {
        // The thirds and sevenths do not end in decimal, so the written text shows the rounding to
        // 6 digits: 1/3 becomes 0.333333, 5/3 becomes 1.66667 and 1e6/7 becomes 142857.
        p.twoTheta[i] = 0.1 * double(i + 1);
        p.q[i] = 1.0 / 3 + double(i);
        p.sNorm[i] = 2.0 / 3 + double(i);
        p.intensity[i] = 1e6 / 7 * double(i + 1);
    }
    // The mask picks the two columns a save writes: Q or 2θ, then S or I.
    p.setStreamOptions(mask);
    return p;
}

StGrRes smallGr()
{
    RecordingHost host;
    StGrRes gr;
    EXPECT_TRUE(gr.allocMem(2, host));
    gr.r[0] = 0, gr.r[1] = 0.01;
    // -1/81 is -0.0123456790..., which shows that G(r) is written with more digits than the 6 of a
    // pattern.
    gr.g[0] = 0, gr.g[1] = -1.0 / 81;
    return gr;
}

// The pattern of a small copper grain, computed.
const StDiffPattern& copperPattern()
{
    // Computed once, at the first call, and shared from then on; tests that change it have to work
    // on a copy.
    static const StDiffPattern pattern = [] {
        Workbench wb = builtWorkbench({.a = "3.615", .radius = "8"});
        RecordingHost host;
        PatternSettings settings;
        settings.prm.stop = 60;
        settings.prm.step = 0.5;
        EXPECT_TRUE(wb.runChain(Calculation::Pattern, {}, settings, {}, host));
        return wb.pattern;
    }();
    return pattern;
}

// Values read back from 6 significant digits: 5·10⁻⁶ of each written value;
// values computed from them (S from I and Q) somewhat more.
void expectClose(const StDataGeneric<double>& read, const StDataGeneric<double>& written, double relative,
                 const char* what)
{
    // The sizes are settled first, as the loop indexes both arrays by one count. A failed ASSERT
    // leaves this function but not the test that called it.
    ASSERT_EQ(read.size(), written.size()) << what;
    for (std::size_t i = 0; i < read.size(); ++i)
        ASSERT_NEAR(read[i], written[i], relative * std::abs(written[i])) << what << " " << i;
}

// host_ gathers the log of a whole test over several saves; tests that look at a single call use a
// local host instead.
class DiffFiles : public TempFolderTest {
protected:
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    RecordingHost host_;
};

}  // namespace

TEST_F(DiffFiles, PatternFormsAndColumns)
{
    using P = StDiffPattern;
    // The name decides the form. With ".diff" in it, even before another extension as in
    // b.pattern.diff.txt, the file gets the main header and the wavelength; a .dat file gets the
    // column titles and the points alone.
    const struct {
        const char* name;
        std::uint32_t mask;
        std::vector<std::string> expected;
    } cases[] = {
        {"a.diff", P::Q | P::S,
         joined(headerWith("3\t0"),
                {"#lambda: 0.561", "#Q\tS", "0.333333\t0.666667", "1.33333\t1.66667", "2.33333\t2.66667"})},
        {"a.diff", P::Theta | P::I,
         joined(headerWith("3\t0"), {"#lambda: 0.561", "#2*Theta\tI", "0.1\t142857", "0.2\t285714", "0.3\t428571"})},
        {"b.dat", P::Q | P::I, {"#Q\tI", "0.333333\t142857", "1.33333\t285714", "2.33333\t428571"}},
        {"b.pattern.diff.txt", P::Theta | P::S,
         joined(headerWith("3\t0"),
                {"#lambda: 0.561", "#2*Theta\tS", "0.1\t0.666667", "0.2\t1.66667", "0.3\t2.66667"})},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        ASSERT_TRUE(savePattern(path(c.name), smallPattern(c.mask), kModel, "0.561", host)) << c.name;
        const std::string text = fileText(path(c.name));
        EXPECT_EQ(lines(text), c.expected) << c.name;
        // The first LF has to be the second half of a CR LF, which lines() cannot tell.
        EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << c.name;
        EXPECT_EQ(host.lines(), (std::vector<std::string>{kPatternSaved, path(c.name)})) << c.name;
    }
}

// Every column choice reads back; intensities come back as S through the
// scattering factors of the header's element and its atom count.
TEST_F(DiffFiles, PatternRoundTrips)
{
    using P = StDiffPattern;
    StGrainPrm grain = kCopper;
    grain.numOfAtoms = copperPattern().atoms;
    const ResultFileModel model{grain, "fcc", "15.12.2026", "10:11:12"};
    StDiffPrm current;
    // These settings differ from the file's on purpose: the wavelength has to come from the file
    // (0.561, not 1.54) and the anode becomes "?", while stop keeps the 150 given here.
    current.lambda = 1.54;
    current.anode = "Cu";
    current.stop = 150;
    for (const std::uint32_t mask : {P::Q | P::S, P::Q | P::I, P::Theta | P::S, P::Theta | P::I}) {
        SCOPED_TRACE(mask);
        StDiffPattern written = copperPattern();
        written.setStreamOptions(mask);
        ASSERT_TRUE(savePattern(path("p.diff"), written, model, "0.561", host_));
        RecordingHost host;
        const auto load = readDiffText(fileText(path("p.diff")), "p.diff", current, shippedElements(), host);
        ASSERT_TRUE(load);
        const StDiffPattern& read = load->pattern;
        const bool intensities = (mask & P::I) != 0;
        expectClose(read.q, written.q, 5e-6, "Q");
        expectClose(read.sNorm, written.sNorm, intensities ? 3e-5 : 5e-6, "S");
        // 2θ is compared in three of the four forms; a file of Q and S is left out. Where 2θ is a
        // column it is held to the written digits, and where it is worked out from Q the wider
        // bound applies.
        if (mask & P::Theta || intensities)
            expectClose(read.twoTheta, written.twoTheta, mask & P::Theta ? 5e-6 : 3e-5, "2theta");
        if (intensities) {
            expectClose(read.intensity, written.intensity, 5e-6, "I");
            expectClose(read.fA2, written.fA2, 3e-5, "fA2");
        }
        EXPECT_EQ(read.streamOptions, mask);
        // Follows the second column alone: S over 2θ counts as well as S over Q.
        EXPECT_EQ(load->showsSOverQ, (mask & P::S) != 0);
        EXPECT_EQ(load->lambdaText, "0.561");
        EXPECT_EQ(read.prm.lambda, 0.561);
        EXPECT_EQ(read.prm.anode, "?");
        EXPECT_EQ(read.prm.fileName, "p.diff");
        EXPECT_EQ(read.prm.stop, 150);
        EXPECT_FALSE(read.tdsDone);
        EXPECT_EQ(load->header->numOfAtoms, grain.numOfAtoms);
        EXPECT_FALSE(load->unknownModel);
        EXPECT_EQ(host.lines().back(), "data loaded from file: p.diff");
        EXPECT_TRUE(host.errors().empty());
    }
}

// Intensities of a copper model of 1000 atoms, over Q and over 2θ, and of a
// zinc-blende one: S = I / (f² N), f² the mean over the two elements.
TEST_F(DiffFiles, IntensitiesAreNormalisedByTheScatteringFactors)
{
    const ElementTable& table = shippedElements();
    const StScatEquPrm &cu = table[atomIndex("Cu", table)], &zn = table[atomIndex("Zn", table)],
                       &s = table[atomIndex("S", table)];
    // Builds a file with a single point, so the size line says 1 row. The first column is 0.75
    // throughout, and the titles decide whether that means Q or 2θ.
    const auto text = [](const std::string& atoms, const std::string& count, const std::string& titles) {
        std::string t = "#date: d, t\r\n#sizeRC: 1\t0\r\n#latticeParam: 3.615\r\n#grainRadius: 15\r\n"
                        "#structure: fcc\r\n#sphere: 0\r\n#modified: 0\r\n#atoms: " +
                        atoms + "\r\n#numOfatoms: " + count + "\r\n#lambda: 1.5406\r\n" + titles + "\r\n";
        return t + "0.75\t12345\r\n";
    };
    // The scattering factors take sin θ / λ. Read as Q, 0.75 gives 0.75 / 4π, about 0.0597; read
    // as 2θ it gives sin(0.375) / 1.5406, about 0.2377.
    const double sOfQ = 0.75 / (4 * std::numbers::pi), sOf2Theta = std::sin(0.75 / 2) / 1.5406;
    // The axis missing from the file follows from the same value: Q = 0.75 gives 2θ = 2
    // asin(0.0597 · 1.5406), about 0.184, and 2θ = 0.75 gives Q = 4π · 0.2377, about 2.99.
    const struct {
        std::string file;
        double fA2;
        double atoms;
        double q, twoTheta;
    } cases[] = {
        {text("Cu", "1000", "#Q\tI"), sqr(electronScatEqu(cu, sOfQ)), 1000, 0.75, 2 * std::asin(sOfQ * 1.5406)},
        {text("Cu", "1000", "#2*Theta\tI"), sqr(electronScatEqu(cu, sOf2Theta)), 1000, 4 * std::numbers::pi * sOf2Theta,
         0.75},
        {text("Zn\tS", "500", "#Q\tI"), (sqr(electronScatEqu(zn, sOfQ)) + sqr(electronScatEqu(s, sOfQ))) / 2, 500, 0.75,
         2 * std::asin(sOfQ * 1.5406)},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        const auto load = readDiffText(c.file, "i.diff", {}, table, host);
        ASSERT_TRUE(load) << c.file;
        const StDiffPattern& p = load->pattern;
        EXPECT_DOUBLE_EQ(p.fA2[0], c.fA2);
        EXPECT_DOUBLE_EQ(p.sNorm[0], 12345 / c.fA2 / c.atoms);
        EXPECT_DOUBLE_EQ(p.q[0], c.q);
        EXPECT_DOUBLE_EQ(p.twoTheta[0], c.twoTheta);
        EXPECT_EQ(p.intensity[0], 12345);
        EXPECT_FALSE(load->showsSOverQ);
    }
}

TEST_F(DiffFiles, GrFormsAndRoundTrip)
{
    for (const bool lorch : {true, false}) {
        // The second pass writes over the first one's file, so an existing target is replaced by a
        // good save.
        ASSERT_TRUE(saveGr(path("g.gr"), smallGr(), kModel, lorch, "22.4", host_));
        EXPECT_EQ(lines(fileText(path("g.gr"))),
                  joined(headerWith("2\t0"), joined({lorch ? "#wf:\t1" : "#wf:\t0", "#Qmax:\t22.4", "# r\tG(r)"},
                                                    {"0\t0", "0.01\t-0.012345679"})));
        RecordingHost host;
        const auto load = readGrFileText(fileText(path("g.gr")), "g.gr", host);
        ASSERT_TRUE(load);
        EXPECT_EQ(load->result.count, 2u);
        EXPECT_EQ(load->result.r[1], 0.01);
        EXPECT_NEAR(load->result.g[1], -1.0 / 81, 1e-9 / 81);
        EXPECT_EQ(load->result.lorch, lorch);
        EXPECT_EQ(load->result.fileName, "g.gr");
        EXPECT_EQ(load->header.atomName1, "Cu");
        EXPECT_EQ(host.lines().back(), "data loaded from file: g.gr");
    }
    // Any other extension: the points alone, which "Open G(r) file" refuses.
    ASSERT_TRUE(saveGr(path("g.dat"), smallGr(), kModel, true, "22.4", host_));
    EXPECT_EQ(lines(fileText(path("g.dat"))), (std::vector<std::string>{"0\t0", "0.01\t-0.012345679"}));
    RecordingHost host;
    // Without header lines there is nothing to tell what the points are, so the read stops at the
    // header.
    EXPECT_FALSE(openGrFile(path("g.dat"), host));
    EXPECT_EQ(host.errors(), std::vector<std::string>{"An error occurred during reading the header"});
    // Three saves went through host_: g.gr twice in the loop, then g.dat.
    EXPECT_EQ(host_.lines(),
              (std::vector<std::string>{kGrSaved, path("g.gr"), kGrSaved, path("g.gr"), kGrSaved, path("g.dat")}));
}

// The δ(r) file: header, titles, 6 digits; its points read back through the
// header's size.
TEST_F(DiffFiles, DeltaFileRoundTrip)
{
    StResPdh delta;
    ASSERT_TRUE(delta.allocMem(3, 1, host_));
    for (std::size_t k = 0; k < 3; ++k) {
        // Steps of 1/16 are exact in binary and fit in 6 digits (2.5, 2.5625, 2.625), so the
        // distances can be compared for equality further down.
        delta.distances[k] = 2.5 + 0.0625 * double(k);
        // The values are -1/3, -2/3 and -1 thousandths; the last is written short, as -0.001.
        delta.hist[0][k] = -1.0 / 3 * 1e-3 * double(k + 1);
    }
    ASSERT_TRUE(saveDr(path("d.dr"), delta, kModel, host_));
    const std::string text = fileText(path("d.dr"));
    EXPECT_EQ(lines(text),
              joined(headerWith("3\t0"), {"# r\tD(r)", "2.5\t-0.000333333", "2.5625\t-0.000666667", "2.625\t-0.001"}));
    TextLines reader(text);
    HeaderRead header;
    ASSERT_TRUE(readMainHeader(reader, header));
    std::string_view line;
    // Skips the title line, which the main header does not include; without this the first point
    // would be read from "# r".
    reader.next(line);
    for (int k = 0; k < header.rows; ++k) {
        ASSERT_TRUE(reader.next(line));
        FieldScanner fields(line);
        EXPECT_EQ(fields.number(), delta.distances[k]);
        // The second call on the same scanner takes the second field, so it has to follow the
        // check of the distance.
        EXPECT_NEAR(*fields.number(), delta.hist[0][k], 5e-6 * std::abs(delta.hist[0][k]));
    }
    EXPECT_EQ(host_.lines(), (std::vector<std::string>{kDrSaved, path("d.dr")}));
}

// A result without points is refused and leaves an older file; so is a
// target that cannot be written.
TEST_F(DiffFiles, RefusedSavesKeepTheOldFile)
{
    const std::string old = path("old");
    ASSERT_TRUE(savePattern(old, smallPattern(StDiffPattern::Q | StDiffPattern::S), kModel, "0.561", host_));
    const std::string before = fileText(old);
    // A folder under the target's name cannot be opened as a file, whatever the user's rights.
    std::filesystem::create_directory(path("folder.diff"));
    const std::string folderName = path("folder.diff");
    const std::string forWriting = "Error, couldn't open file: " + folderName + " for writing";
    // The first three cases aim an empty result at the old file, the last two a good result at the
    // folder.
    const struct {
        std::function<bool(RecordingHost&)> save;
        std::string box;
    } cases[] = {
        {[&](RecordingHost& h) { return savePattern(old, StDiffPattern(), kModel, "0.561", h); }, kEmptyPattern},
        {[&](RecordingHost& h) { return saveGr(old, StGrRes(), kModel, true, "1", h); }, kEmptyGr},
        {[&](RecordingHost& h) { return saveDr(old, StResPdh(), kModel, h); }, kEmptyDr},
        {[&](RecordingHost& h) { return savePattern(folderName, smallPattern(0), kModel, "0.561", h); }, forWriting},
        {[&](RecordingHost& h) { return saveGr(folderName, smallGr(), kModel, true, "1", h); }, forWriting},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        EXPECT_FALSE(c.save(host)) << c.box;
        EXPECT_EQ(host.errors(), std::vector<std::string>{c.box});
        // Read again after each case, so a change to the old file is pinned to the save that made
        // it.
        EXPECT_EQ(fileText(old), before) << c.box;
    }
}

TEST_F(DiffFiles, SaveCommandFrame)
{
    for (const bool saved : {true, false}) {
        RecordingHost host;
        // The command hands back what the callback returned. Its frame line is logged before and
        // after the callback, and a failure adds its own line before the closing one.
        EXPECT_EQ(saveCommand(host,
                              [&] {
                                  host.log("inside");
                                  return saved;
                              }),
                  saved);
        std::vector<std::string> expected = {kSaveCommandFrame, "inside"};
        if (!saved)
            expected.push_back(kSaveCommandFailed);
        expected.push_back(kSaveCommandFrame);
        EXPECT_EQ(host.lines(), expected);
    }
}
