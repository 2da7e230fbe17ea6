/*
 * Checks how calculated or loaded results become descriptions of diagram windows. Small
 * histograms, patterns and G(r) curves with easily told values are built by hand and passed, with
 * a model description and a running diagram counter, to the functions that return either windows
 * or a refusal text. The tests then compare titles, axes, colours, data and log text. The counter
 * goes in as an argument and comes back in counterAfter, so a caller has to hand it on from one
 * result to the next. The last test puts such a window into a graph control, where the tick format
 * is shared by the whole class.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/result_diagrams.h"
#include "support/grains.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::RecordingHost;

namespace {

// The radius and lattice parameter come back in the expected log texts as 10 and 5.41, so a change
// here has to be made there too.
ModelDescription zincSulfide()
{
    ModelDescription m;
    m.grain.biatomic = true;
    m.grain.atomName1 = "Zn";
    m.grain.atomName2 = "S";
    m.grain.radius = 10;
    m.grain.lattPrm = 5.41;
    m.structureName = "zinc blende";
    return m;
}

// Leaves biatomic and atomName2 at their defaults, which is why its logs say "atom: Cu" where zinc
// sulfide gives "atoms: Zn, S".
ModelDescription copper()
{
    ModelDescription m;
    m.grain.atomName1 = "Cu";
    m.grain.radius = 15;
    m.grain.lattPrm = 3.615;
    m.structureName = "fcc";
    return m;
}

// Three bins at r = 1, 2, 3 Å and `histograms` histograms, histogram h holding h + 1 in every bin.
StResPdh histogramResult(std::size_t histograms, std::uint32_t kind)
{
    RecordingHost host;
    StResPdh pdh;
    // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void. The
    // same holds for the other builders.
    EXPECT_TRUE(pdh.allocMem(3, histograms, host));
    for (std::size_t k = 0; k < 3; ++k) {
        pdh.distances[k] = double(k + 1);
        for (std::size_t h = 0; h < histograms; ++h)
            pdh.hist[h][k] = double(h + 1);
    }
    // The tests use 0 for windows titled PDH and 1 for windows titled RDH.
    pdh.kind = kind;
    pdh.atoms = 100;
    pdh.binWidth = 1;
    // One histogram stands for a single kind of atom. With three or four the flag is false, which
    // the log prints as "monoatomic: 0".
    pdh.monoatomic = histograms == 1;
    return pdh;
}

// Two points, 2θ = 30° and 60° at λ = 1.5444 Å, of a pattern of 100 atoms.
StDiffPattern twoPointPattern(bool monoatomic)
{
    RecordingHost host;
    StDiffPattern p;
    EXPECT_TRUE(p.allocMem(2, host));
    p.prm.lambda = 1.5444;
    p.prm.anode = "Cu";
    p.monoatomic = monoatomic;
    p.atoms = 100;
    // In radians, as the pattern stores them. The angle axis shows them in degrees, as 30 and 60.
    const double twoTheta[] = {std::numbers::pi / 6, std::numbers::pi / 3};
    for (std::size_t i = 0; i < 2; ++i) {
        p.twoTheta[i] = twoTheta[i];
        // Q = 4π·sin(θ)/λ with θ half the stored angle: about 2.106 for 30° and 4.068 for 60°.
        p.q[i] = 4 * std::numbers::pi * std::sin(twoTheta[i] / 2) / p.prm.lambda;
        // The columns differ on purpose: S is 1.5 and 2.5, the TDS column 1.25 and 2.25, the
        // intensity 1e5 and 2e5. A window's y values thus tell which column it was drawn from.
        p.sNorm[i] = 1.5 + double(i);
        p.fA2[i] = 400;
        p.fB2[i] = 100;
        p.intensity[i] = 1e5 * double(i + 1);
        p.tds[i] = 1.25 + double(i);
    }
    return p;
}

// Two points, (0, 0) and (0.5, 2). An empty fileName stands for a calculated curve, a set one for
// a curve read from a file.
StGrRes grResult(const std::string& fileName, bool lorch)
{
    RecordingHost host;
    StGrRes gr;
    EXPECT_TRUE(gr.allocMem(2, host));
    gr.r[0] = 0, gr.r[1] = 0.5;
    gr.g[0] = 0, gr.g[1] = 2;
    gr.fileName = fileName;
    gr.lorch = lorch;
    return gr;
}

// The values go by position, so they depend on the order of the struct's fields. The wavelength
// 0.561 and the anode "Ag" are expected again in the G(r) log.
const StDiffPrm kAgPrm{0.561, "Ag", 5, 150, 0.05, false, false, ""};

}  // namespace

TEST(ResultDiagrams, ZincSulfidePdhOpensThreeCascadedCombWindows)
{
    const ResultDiagrams d = histogramDiagrams(histogramResult(3, 0), zincSulfide(), 5);
    // An empty refusal means that windows were made. ASSERT stops here, since the lines below
    // index into them.
    ASSERT_TRUE(d.refusal.empty());
    ASSERT_EQ(d.windows.size(), 3u);
    const char* titles[] = {"PDH distrubution of Zn-Zn atoms", "PDH distrubution of Zn-S atoms",
                            "PDH distrubution of S-S atoms"};
    const TColor colors[] = {0x0000FF, 0x008000, 0xFF0000};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const ResultDiagram& w = d.windows[k];
        EXPECT_EQ(w.graphTitle, titles[k]);
        EXPECT_EQ(w.series.color, colors[k]);
        EXPECT_EQ(w.offset, int(32 * k));
        // Starting from 5, the windows are titled 5, 6 and 7 and show the same numbers, and the
        // counter stands at 6, 7 and 8 after them.
        EXPECT_EQ(w.series.title, "diagram: " + std::to_string(5 + k));
        EXPECT_EQ(w.showDiagramNumber, 5 + k);
        EXPECT_EQ(w.counterAfter, 6 + k);
        EXPECT_FALSE(w.caption);
        EXPECT_EQ(w.series.style, dsComb);
        EXPECT_EQ(w.series.penWidth, 2u);
        EXPECT_EQ(w.series.x, (std::vector<double>{1, 2, 3}));
        // Parentheses, not braces: three copies of k + 1, the height that histogramResult gave
        // histogram k. This ties each title to its own histogram.
        EXPECT_EQ(w.series.y, std::vector<double>(3, double(k + 1)));
        EXPECT_EQ(w.axisXTitle, "pair distance r[Å]");
        EXPECT_EQ(w.axisYTitle, "PDH cardinality");
        EXPECT_TRUE(w.gridOn);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::array{w.margin.left, w.margin.right, w.margin.top, w.margin.bottom}),
                  (std::array{90, 60, 60, 60}));
        ASSERT_TRUE(w.tickFormat);
        EXPECT_EQ(w.tickFormat->precision, 5);
        EXPECT_EQ(w.tickFormat->digits, 5);
    }
    // A histogram log starts and ends with a line break. The atom count, bin width and monoatomic
    // flag in it are those set by histogramResult.
    EXPECT_EQ(d.windows[0].logText,
              "\r\n** Ideal grain parameters\r\nshape: 0\r\nradius: 10\r\n"
              "latt. parameter: 5.41\r\natoms: Zn, S\r\n"
              "** hcp stack sequence is empty\r\n** List of shells is empty\r\n** Thermal vibration model is off\r\n"
              "** PDH calculation parameters:\r\natoms: 100\r\nbin width: 1\r\n"
              "monoatomic: 0\r\nbin mode: 0\r\n");
}

// The three files of a histogram saved separately name one atom each: "Zn",
// "Zn-S" (the pair) and "S".
TEST(ResultDiagrams, SeparateFilesLabelTheirOnePair)
{
    for (const auto& [atom, title] :
         {std::pair{"Zn", "PDH distrubution of Zn-Zn atoms"}, std::pair{"Zn-S", "PDH distrubution of Zn-S atoms"},
          std::pair{"S", "PDH distrubution of S-S atoms"}}) {
        ModelDescription part = zincSulfide();
        // With biatomic off, the one name has to yield the whole pair: "Zn" is doubled to Zn-Zn,
        // while "Zn-S" already is a pair and stays as it is.
        part.grain.biatomic = false;
        part.grain.atomName1 = atom;
        part.grain.atomName2.clear();
        const ResultDiagrams d = histogramDiagrams(histogramResult(1, 0), part, 0);
        ASSERT_EQ(d.windows.size(), 1u);
        EXPECT_EQ(d.windows[0].graphTitle, title);
    }
}

TEST(ResultDiagrams, RdhWithFourHistogramsLabelsTheFourthBA)
{
    // Kind 1 changes the titles to RDH, and the fourth histogram holds the pair in reverse order,
    // S-Zn. Its offset continues the cascade: 32 · 3 = 96.
    const ResultDiagrams d = histogramDiagrams(histogramResult(4, 1), zincSulfide(), 0);
    ASSERT_EQ(d.windows.size(), 4u);
    const ResultDiagram& fourth = d.windows[3];
    EXPECT_EQ(fourth.graphTitle, "RDH distrubution of S-Zn atoms");
    EXPECT_EQ(fourth.axisYTitle, "RDH cardinality");
    EXPECT_EQ(fourth.series.color, 0x000080u);
    EXPECT_EQ(fourth.offset, 96);
    EXPECT_EQ(fourth.counterAfter, 4u);
}

TEST(ResultDiagrams, PatternAxesFollowTheViewChoices)
{
    const StDiffPattern p = twoPointPattern(true);
    struct Case {
        bool angle, sNorm;
        const char *xTitle, *yTitle;
        std::vector<double> x, y;
    };
    // The angle flag picks the x column and its title, sNorm picks the y column. The argument in
    // the y title follows the angle flag, so the two choices meet there.
    const Case cases[] = {
        {true, true, "angle (2θ)", "S(θ)", {30, 60}, {1.5, 2.5}},
        {true, false, "angle (2θ)", "I(θ)", {30, 60}, {1e5, 2e5}},
        {false, true, "Q", "S(Q)", {p.q[0], p.q[1]}, {1.5, 2.5}},
        {false, false, "Q", "I(Q)", {p.q[0], p.q[1]}, {1e5, 2e5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yTitle);
        PatternView view;
        view.angle = c.angle;
        view.sNorm = c.sNorm;
        const ResultDiagrams d = patternDiagrams(p, copper(), view, 0);
        ASSERT_EQ(d.windows.size(), 1u);
        const ResultDiagram& w = d.windows[0];
        EXPECT_EQ(w.axisXTitle, c.xTitle);
        EXPECT_EQ(w.axisYTitle, c.yTitle);
        ASSERT_EQ(w.series.x.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            // Near and not equal, because the degrees are converted from radians and may be off by
            // rounding. The y values are taken over unchanged and must match exactly.
            EXPECT_NEAR(w.series.x[i], c.x[i], 1e-12);
            EXPECT_EQ(w.series.y[i], c.y[i]);
        }
        EXPECT_EQ(w.series.color, 0x000080u);
        EXPECT_EQ(w.graphTitle, "diffraction pattern of fcc structure of Cu");
    }
}

TEST(ResultDiagrams, PatternLogAndTdsWindowBeforeThePatternListedAfterTheCounterGrew)
{
    StDiffPattern p = twoPointPattern(true);
    PatternView view;
    view.tds = true;
    view.showTdsDiagram = true;
    // With the TDS window asked for, it comes first and takes the counter's 5, and the pattern
    // follows with 6.
    const ResultDiagrams d = patternDiagrams(p, copper(), view, 5);
    ASSERT_EQ(d.windows.size(), 2u);
    const ResultDiagram& tds = d.windows[0];
    const ResultDiagram& pattern = d.windows[1];
    EXPECT_EQ(tds.graphTitle, "TDS of fcc structure of Cu");
    EXPECT_EQ(tds.series.color, 0xFF00FFu);
    EXPECT_EQ(tds.caption, "diagram: 5");
    EXPECT_EQ(tds.series.title, "diagram: 5");
    // One more than in the title, unlike a histogram window: the number is taken after the counter
    // has grown. The pattern likewise is titled 6 and shows 7.
    EXPECT_EQ(tds.showDiagramNumber, 6u);
    EXPECT_EQ(pattern.caption, "diagram: 6");
    EXPECT_EQ(pattern.showDiagramNumber, 7u);
    EXPECT_EQ(pattern.counterAfter, 7u);
    // Both windows share the y title, the margin and the log text. This log ends without a line
    // break, unlike that of a histogram.
    for (const ResultDiagram* w : {&tds, &pattern}) {
        EXPECT_EQ(w->axisYTitle, "S(θ)");
        EXPECT_EQ(w->margin.left, 90);
        EXPECT_EQ(
            w->logText,
            "\r\n** Ideal grain parameters\r\nshape: 0\r\nradius: 15\r\n"
            "latt. parameter: 3.615\r\natom: Cu\r\n"
            "** hcp stack sequence is empty\r\n** List of shells is empty\r\n** Thermal vibration model is off\r\n"
            "** Diffraction calculations parameters:\r\nXRay anode: Cu\r\nlambda: 1.5444");
    }

    // A file name in the parameters replaces the titles built from the model, in the TDS window as
    // well as in the pattern's.
    p.prm.fileName = "/data/cu.diff";
    const ResultDiagrams loaded = patternDiagrams(p, copper(), view, 0);
    EXPECT_EQ(loaded.windows[0].graphTitle, "data from file: /data/cu.diff");
    EXPECT_EQ(loaded.windows[1].graphTitle, "data from file: /data/cu.diff");

    // The tds flag stays on; it is showTdsDiagram that decides whether the extra window appears.
    view.showTdsDiagram = false;
    EXPECT_EQ(patternDiagrams(p, copper(), view, 0).windows.size(), 1u);
}

TEST(ResultDiagrams, TdsViewWithZeroSigmaChangesNothing)
{
    const StDiffPattern p = twoPointPattern(false);
    PatternView view;
    view.tds = true;
    view.showTdsDiagram = true;
    // Makes the damping factor exp(0) = 1, so the background is (1 − 1)·F = 0 and the intensity (I
    // − F)·1 + F = I. Both curves can be compared exactly.
    view.sigma = 0;
    view.sNorm = false;
    const ResultDiagrams d = patternDiagrams(p, zincSulfide(), view, 0);
    ASSERT_EQ(d.windows.size(), 2u);
    EXPECT_EQ(d.windows[0].series.y, (std::vector<double>{0, 0}));
    EXPECT_EQ(d.windows[1].series.y, (std::vector<double>{1e5, 2e5}));
    EXPECT_EQ(d.windows[1].graphTitle, "diffraction pattern of zinc blende structure of ZnS");
}

// E = exp(−σ²Q²/2); with I the background is (1 − E)·F and the intensity
// (I − F)·E + F, F = N·f_A² (monoatomic) or ⌊N/2⌋·(f_A² + f_B²); with S the
// background is 1 − E and the values are the TDS column, or plain S when the
// pattern was computed without it.
TEST(ResultDiagrams, TdsViewDampsTowardsTheSelfScattering)
{
    // Rows with intensity fill f and leave expectedS empty; rows with S do the reverse.
    struct Case {
        bool monoatomic, sNorm, tdsDone;
        double f;  // the self-scattering, or 0 for S
        std::vector<double> expectedS;
    };
    // F is 100 · 400 = 40000 for one kind of atom and 50 · (400 + 100) = 25000 for two.
    const Case cases[] = {
        {true, false, true, 100 * 400.0, {}},
        {false, false, true, 50 * 500.0, {}},
        {true, true, true, 0, {1.25, 2.25}},
        {true, true, false, 0, {1.5, 2.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.monoatomic << c.sNorm << c.tdsDone);
        StDiffPattern p = twoPointPattern(c.monoatomic);
        // The odd count shows that the halving rounds down: 50 · 500 = 25000, where 50.5 would
        // give 25250.
        p.atoms = c.monoatomic ? 100 : 101;  // ⌊101/2⌋ = 50
        p.tdsDone = c.tdsDone;
        PatternView view;
        view.tds = true;
        view.showTdsDiagram = true;
        view.sigma = 0.3;
        view.sNorm = c.sNorm;
        const ResultDiagrams d = patternDiagrams(p, zincSulfide(), view, 0);
        ASSERT_EQ(d.windows.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            // 0.09 is σ² for σ = 0.3. At the first point E is about 0.819, so with F = 40000 the
            // background is about 7237 and the damped intensity about 89145.
            const double e = std::exp(-0.09 * p.q[i] * p.q[i] / 2);
            if (c.sNorm) {
                EXPECT_NEAR(d.windows[0].series.y[i], 1 - e, 1e-12);
                // The S values are not damped here: they must equal the stored column, which
                // tdsDone selects.
                EXPECT_EQ(d.windows[1].series.y[i], c.expectedS[i]);
            } else {
                // The tolerance grows with F, since an absolute 1e-12 would be finer than a double
                // can resolve at values in the thousands.
                EXPECT_NEAR(d.windows[0].series.y[i], (1 - e) * c.f, 1e-9 * c.f);
                EXPECT_NEAR(d.windows[1].series.y[i], (p.intensity[i] - c.f) * e + c.f, 1e-9 * c.f);
            }
        }
    }
}

TEST(ResultDiagrams, GrDiagramNamesSecondElementFirstAndDescribesTheWindow)
{
    const ResultDiagrams d = grDiagram(grResult("", true), kAgPrm, zincSulfide(), 2);
    ASSERT_EQ(d.windows.size(), 1u);
    const ResultDiagram& w = d.windows[0];
    // The order is the reverse of the pattern's title, which says ZnS for the same description.
    // The log below still lists Zn first.
    EXPECT_EQ(w.graphTitle, "G(r) function of zinc blende structure of SZn");
    EXPECT_EQ(w.axisXTitle, "pair distance r[Å]");
    EXPECT_EQ(w.axisYTitle, "G(r) [Atoms/Å²]");
    EXPECT_EQ(w.series.color, 0x800000u);
    EXPECT_EQ((std::array{w.margin.left, w.margin.right, w.margin.top, w.margin.bottom}), (std::array{60, 60, 60, 60}));
    EXPECT_FALSE(w.tickFormat);
    EXPECT_FALSE(w.offset);
    EXPECT_EQ(w.series.y, (std::vector<double>{0, 2}));
    // The diffraction parameters come before the G(r) record. The text is compared to the
    // character, including two spaces before Lorch where BoxCar has one.
    EXPECT_EQ(w.logText,
              "\r\n** Ideal grain parameters\r\nshape: 0\r\nradius: 10\r\nlatt. parameter: 5.41\r\n"
              "atoms: Zn, S\r\n"
              "** hcp stack sequence is empty\r\n** List of shells is empty\r\n** Thermal vibration model is off\r\n"
              "** Diffraction calculations parameters:\r\nXRay anode: Ag\r\nlambda: 0.561"
              "\r\n\r\n** G(r) calculations parameters:\r\nWindowing function:  Lorch\r\n");

    // A loaded curve adds its file to the log, but with a model at hand the title still comes from
    // the model.
    const ResultDiagrams loaded = grDiagram(grResult("cu.gr", false), kAgPrm, copper(), 0);
    EXPECT_TRUE(loaded.windows[0].logText.ends_with(
        "** G(r) calculations parameters:\r\ndata from file: cu.gr\r\nWindowing function: BoxCar\r\n"));
    EXPECT_EQ(loaded.windows[0].graphTitle, "G(r) function of fcc structure of Cu");
    // Read by the batch plotter, a G(r) file names no model.
    EXPECT_EQ(grDiagram(grResult("cu.gr", true), kAgPrm, {}, 0).windows[0].graphTitle, "data from file: cu.gr");
}

TEST(ResultDiagrams, CounterRunsThroughPdhGrAndDelta)
{
    const ResultDiagrams pdh = histogramDiagrams(histogramResult(1, 0), copper(), 5);
    // Passing on counterAfter is what joins the numbering: 5 becomes 6 after the histogram, 7
    // after G(r) and 8 after the delta diagram.
    const ResultDiagrams gr = grDiagram(grResult("", true), kAgPrm, copper(), pdh.windows.back().counterAfter);
    const ResultDiagrams delta = deltaDiagram(histogramResult(1, 0), copper(), gr.windows.back().counterAfter);
    // Each entry holds the series title and the shown number. They agree for the histogram, while
    // G(r) and delta show one more than their title.
    const std::pair<const ResultDiagrams*, std::pair<const char*, std::uint64_t>> expected[] = {
        {&pdh, {"diagram: 5", 5}}, {&gr, {"diagram: 6", 7}}, {&delta, {"diagram: 7", 8}}};
    for (const auto& [diagrams, titleAndNumber] : expected) {
        ASSERT_EQ(diagrams->windows.size(), 1u);
        EXPECT_EQ(diagrams->windows[0].series.title, titleAndNumber.first);
        EXPECT_EQ(diagrams->windows[0].showDiagramNumber, titleAndNumber.second);
    }
    EXPECT_EQ(delta.windows[0].counterAfter, 8u);
    const ResultDiagram& w = delta.windows[0];
    EXPECT_EQ(w.graphTitle, "δ(r)=Δr/r diagram");
    EXPECT_EQ(w.axisYTitle, "Δr/r");
    EXPECT_EQ(w.series.style, dsLine);
    EXPECT_EQ(w.series.color, 0x800080u);
    EXPECT_EQ(w.caption, "diagram: 7");
    // The delta log has no line break at either end, unlike the log of a histogram window.
    EXPECT_TRUE(w.logText.starts_with("** Ideal grain parameters\r\n"));
    EXPECT_TRUE(w.logText.ends_with("bin mode: 0"));
}

// A modified hcp model's descriptions carry its stacking, its shells and its
// vibrations after the grain parameters, before the result's own record.
TEST(ResultDiagrams, DescriptionsCarryTheModelsRecords)
{
    GrainModel model;
    model.grainPrm.atomName1 = "Mg";
    model.hcpPrm.sequence = "AB";
    model.hcpPrm.valid = true;
    model.hcpPrm.a = 3.2;
    model.hcpPrm.c = 2.6;
    model.shells = {{.name = "Core", .r = 12, .eps = 1}};
    model.vibPrm.on = true;
    const ModelDescription description = describeModel(model);
    // The hcp and vibration parts are taken from their own text functions, so this test fixes
    // their place and order, not their wording. The shell line is spelled out in full.
    const std::string expected = "** Ideal grain parameters\r\nshape: 0\r\nradius: 0\r\nlatt. parameter: 0\r\n"
                                 "atom: Mg\r\n" +
                                 hcpPrmText(model.hcpPrm) +
                                 "\r\n** List of shells: \r\n Core \tr=12.000, eps=1.000%\r\n" +
                                 vibPrmText(model.vibPrm) + "\r\n** PDH calculation parameters:";
    // The same text opens both logs, but the histogram's has a line break in front of it.
    EXPECT_TRUE(deltaDiagram(histogramResult(1, 0), description, 0).windows[0].logText.starts_with(expected));
    EXPECT_TRUE(
        histogramDiagrams(histogramResult(1, 0), description, 0).windows[0].logText.starts_with("\r\n" + expected));
}

TEST(ResultDiagrams, EmptyResultsAreRefused)
{
    // A default result holds no points. The histogram and delta functions give the same text, as
    // both start from a histogram.
    EXPECT_EQ(histogramDiagrams({}, copper(), 0).refusal, "PDH results size=0");
    EXPECT_EQ(patternDiagrams({}, copper(), {}, 0).refusal, "Diffraction pattern size=0");
    EXPECT_EQ(grDiagram({}, kAgPrm, copper(), 0).refusal, "G(r) function size=0");
    EXPECT_EQ(deltaDiagram({}, copper(), 0).refusal, "PDH results size=0");
    EXPECT_TRUE(histogramDiagrams({}, copper(), 0).windows.empty());
}

TEST(ResultDiagrams, ModelDescriptionTakesTheGeneratorName)
{
    // The default settings of builtModel give fcc copper. A GrainModel that was never built has an
    // empty structure name, as the last check shows.
    const GrainModel model = grainex::testing::builtModel({});
    const ModelDescription m = describeModel(model);
    EXPECT_EQ(m.structureName, "fcc");
    EXPECT_EQ(m.grain.atomName1, "Cu");
    EXPECT_EQ(describeModel(GrainModel{}).structureName, "");
}

TEST(ResultDiagrams, FillGraphPutsTheSeriesAndItsLookIntoTheControl)
{
    // The middle window is taken, so the expected values are those of Zn-S: title number 5 + 1 = 6
    // and a height of 2 in every bin.
    const ResultDiagram d = histogramDiagrams(histogramResult(3, 0), zincSulfide(), 5).windows[1];
    // Set to a value other than the diagram's 5, so that the check at the end can tell whether
    // fillGraph changed it.
    Graph2D::setFloatFormat(4, 4);
    Graph2D graph;
    fillGraph(d, graph);
    ASSERT_EQ(graph.diagramCount(), 1);
    EXPECT_EQ(graph.getDiagramTitle(0), "diagram: 6");
    EXPECT_EQ(graph.getColor(0), 0x008000u);
    EXPECT_EQ(graph.getStyle(0), dsComb);
    EXPECT_EQ(graph.getPenWidth(0), 2u);
    EXPECT_EQ(graph.getGraphTitle(), "PDH distrubution of Zn-S atoms");
    EXPECT_EQ(graph.getAxisXTitle(), "pair distance r[Å]");
    EXPECT_EQ(graph.getAxisYTitle(), "PDH cardinality");
    const TSubGraph& panel = graph.active();
    EXPECT_TRUE(panel.gridOn);
    EXPECT_EQ(panel.margin.left, 90);
    EXPECT_EQ(panel.diagrams[0].y, (std::vector<double>{2, 2, 2}));
    // Comb bars start on the axis.
    EXPECT_EQ(panel.dataY.min, 0);
    EXPECT_EQ(Graph2D::floatFormat().precision, 5);

    // G(r) leaves the class-wide tick format as it finds it.
    Graph2D::setFloatFormat(4, 4);
    Graph2D grGraph;
    fillGraph(grDiagram(grResult("", true), kAgPrm, copper(), 0).windows[0], grGraph);
    EXPECT_EQ(Graph2D::floatFormat().precision, 4);
}
