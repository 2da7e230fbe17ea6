#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/workbench.h"
#include "diffraction/pattern.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::RecordingHost;

namespace {
constexpr double kPi = std::numbers::pi;

ElementTable shippedTable()
{
    ElementTable table;
    RecordingHost host;
    EXPECT_TRUE(fileSctRead(GRAINEX_DATA_DIR, table, host));
    return table;
}

// A histogram made by hand: bins of width 0.5 Å with the given counts.
StResPdh handHistogram(std::vector<std::vector<double>> hists, std::int32_t elemA, std::int32_t elemB)
{
    StResPdh h;
    RecordingHost host;
    h.allocMem(hists[0].size(), hists.size(), host);
    for (std::size_t k = 0; k < hists[0].size(); ++k) {
        h.distances[k] = 0.5 * static_cast<double>(k);
        for (std::size_t t = 0; t < hists.size(); ++t)
            h.hist[t][k] = hists[t][k];
    }
    h.binWidth = 0.5;
    h.monoatomic = hists.size() == 1;
    h.elemA = elemA;
    h.elemB = elemB;
    h.atoms = 10;
    return h;
}

StDiffPrm params(double start = 10, double stop = 120, double step = 0.05)
{
    StDiffPrm prm;
    prm.lambda = 0.561;
    prm.anode = "Ag";
    prm.start = start;
    prm.stop = stop;
    prm.step = step;
    return prm;
}

// The start step, the run and the commit, as the main window does them: a
// refused start leaves the pattern as it was.
bool runPattern(const StResPdh& source, const ElementTable& table, const StDiffPrm& prm, StDiffPattern& pattern,
                RecordingHost& host, const std::optional<TdsAmplitudes>& tds = {})
{
    const std::optional<PatternJob> job = startPattern(source, table, prm, tds, host);
    if (!job)
        return false;
    StDiffPattern fresh;
    const bool done = calcDiffPatt(*job, fresh, host);
    pattern = std::move(fresh);
    return done;
}

Workbench cuSphere(const char* radius)
{
    Workbench wb;
    wb.elements = shippedTable();
    BuildInputs in;
    in.latticeText = "3.615";
    in.radiusText = radius;
    in.atomName1 = "Cu";
    in.elemIndex1 = atomIndex("Cu", wb.elements);
    RecordingHost host;
    EXPECT_EQ(wb.build(in, host), BuildStatus::Built);
    return wb;
}
}  // namespace

TEST(Pattern, AngleGridWithExtrapolation)
{
    const ElementTable table = shippedTable();
    const StResPdh h = handHistogram({{0, 0, 0, 0, 0, 3, 4, 1}}, 28, -1);
    StDiffPrm prm = params();
    EXPECT_EQ(angleGrid(prm)->nCalc, 2200);
    prm.extrapolate = true;
    ASSERT_EQ(angleGrid(prm)->nExtra, 200);

    StDiffPattern p;
    RecordingHost host;
    ASSERT_TRUE(runPattern(h, table, prm, p, host));
    ASSERT_EQ(p.count, 2400u);
    EXPECT_EQ(p.sNorm[0], 0.0);
    EXPECT_EQ(p.intensity[199], 0.0);
    EXPECT_NEAR(p.twoTheta[199] * 180 / kPi, 9.95, 1e-9);
    EXPECT_NEAR(p.twoTheta[200] * 180 / kPi, 10.0, 1e-12);
    EXPECT_NEAR(p.twoTheta[2399] * 180 / kPi, 119.95, 1e-9);
    EXPECT_DOUBLE_EQ(p.q[2399], 4 * kPi * std::sin(p.twoTheta[2399] / 2) / 0.561);
    EXPECT_EQ(host.progressMax(), 2200);
    EXPECT_TRUE(p.monoatomic);
}

TEST(Pattern, MonoatomicSumAndIntensity)
{
    const ElementTable table = shippedTable();
    // A bin holding a share of a pair (two-bin mode) counts like any other.
    const StResPdh h = handHistogram({{0, 0, 0, 0, 0, 3, 0.6, 1}}, 28, -1);
    StDiffPattern p;
    RecordingHost host;
    ASSERT_TRUE(runPattern(h, table, params(), p, host));
    for (const std::size_t i : {0u, 700u, 2199u}) {
        const double q = p.q[i];
        const auto sinc = [&](double r) { return std::sin(r * q) / (r * q); };
        const double direct = 3 * sinc(2.5) + 0.6 * sinc(3.0) + 1 * sinc(3.5);
        EXPECT_NEAR(p.sNorm[i], 1 + 2.0 / 10 * direct, 2e-4) << i;
        EXPECT_DOUBLE_EQ(p.intensity[i], p.fA2[i] * 10 * p.sNorm[i]);
        const double s = std::sin(p.twoTheta[i] / 2) / 0.561;
        EXPECT_DOUBLE_EQ(p.fA2[i], std::pow(electronScatEqu(table[28], s), 2));
    }
}

TEST(Pattern, BiatomicSums)
{
    const ElementTable table = shippedTable();
    const std::vector<double> aa = {0, 0, 0, 0, 0, 0.6, 0, 0}, ab = {0, 0, 0, 0, 2, 0, 0, 0},
                              bb = {0, 0, 0, 0, 0, 0, 0, 1.5};
    const StResPdh zns = handHistogram({aa, ab, bb}, 29, 15);
    const StResPdh cus = handHistogram({aa, ab, bb}, 28, 15);
    StDiffPattern p1, p2;
    RecordingHost host;
    ASSERT_TRUE(runPattern(zns, table, params(), p1, host));
    ASSERT_TRUE(runPattern(cus, table, params(), p2, host));
    EXPECT_FALSE(p1.monoatomic);
    for (const std::size_t i : {3u, 1000u}) {
        // Without the scattering factors S does not depend on the elements.
        EXPECT_EQ(p1.sNorm[i], p2.sNorm[i]);
        const double q = p1.q[i];
        const auto sinc = [&](double r) { return std::sin(r * q) / (r * q); };
        const double sAA = 0.6 * sinc(2.5), sAB = 2 * sinc(2.0), sBB = 1.5 * sinc(3.5);
        EXPECT_NEAR(p1.sNorm[i], 1 + 0.2 * (sAA + sAB + sBB), 2e-4);
        const double fa2 = p1.fA2[i], fb2 = p1.fB2[i];
        const double num = fa2 * sAA + fb2 * sBB + std::sqrt(fa2 * fb2) * sAB;
        EXPECT_NEAR(p1.intensity[i], 5 * (fa2 + fb2) + 2 * num, 1e-3 * (fa2 + fb2));
    }
    StDiffPrm withSf = params();
    withSf.sWithSf = true;
    ASSERT_TRUE(runPattern(zns, table, withSf, p1, host));
    EXPECT_DOUBLE_EQ(p1.sNorm[5], 1 + (p1.intensity[5] - 5 * (p1.fA2[5] + p1.fB2[5])) / 2 /
                                          ((p1.fA2[5] + p1.fB2[5]) * 10 / 4));
}

TEST(Pattern, RefusalsKeepThePreviousPattern)
{
    const ElementTable table = shippedTable();
    const StResPdh good = handHistogram({{0, 0, 0, 0, 0, 3, 4, 1}}, 28, -1);
    StDiffPattern p;
    RecordingHost host;
    ASSERT_TRUE(runPattern(good, table, params(), p, host));

    StResPdh undefined = good;
    undefined.elemA = -1;
    StResPdh zeroWidth = good;
    zeroWidth.binWidth = 0;
    const StResPdh allZero = handHistogram({{0, 0}, {0, 0}, {0, 0}}, 28, 15);
    const StResPdh undefinedB = handHistogram({{0, 1}, {0, 1}, {0, 1}}, 28, -1);
    const std::pair<const StResPdh*, const char*> cases[] = {
        {&undefined, "Undefined atom names. Go to 'atoms selection' group box. STOP"},
        {&undefinedB, "Undefined atom names. Go to 'atoms selection' group box. STOP"},
        {&zeroWidth, "Error: resPdh.binWidth=0. STOP"},
        {&allZero, "Error: idStart<idStop. STOP"},
    };
    for (const auto& [source, message] : cases) {
        RecordingHost h;
        EXPECT_FALSE(runPattern(*source, table, params(), p, h));
        EXPECT_EQ(h.errors(), std::vector<std::string>{message});
        EXPECT_EQ(p.count, 2200u);
    }
    // A grid without points, or a wavelength of 0, is refused before the run.
    for (const auto& prm : {params(10, 10.05, 0.05), params(10, 120, 0), params(120, 10, 0.05)}) {
        RecordingHost h;
        EXPECT_FALSE(checkDiffPrm(prm, h));
        EXPECT_EQ(h.errors().size(), 1u);
    }
    StDiffPrm noLambda = params();
    noLambda.lambda = 0;
    EXPECT_FALSE(checkDiffPrm(noLambda, host));
}

TEST(Pattern, StopEmptiesThePattern)
{
    const ElementTable table = shippedTable();
    const StResPdh h = handHistogram({{0, 0, 0, 0, 0, 3, 4, 1}}, 28, -1);
    StDiffPattern p;
    RecordingHost host;
    ASSERT_TRUE(runPattern(h, table, params(), p, host));
    RecordingHost stopped;
    stopped.stopAtProgress(1);
    EXPECT_FALSE(runPattern(h, table, params(0, 180, 0.001), p, stopped));
    EXPECT_EQ(stopped.errors(), std::vector<std::string>{"calculations terminated"});
    EXPECT_FALSE(p.present());
}

TEST(Pattern, ThermalDiffuseScattering)
{
    Workbench wb = cuSphere("8");
    PatternSettings s;
    s.prm.start = 0;
    s.prm.stop = 150;
    s.tds = TdsAmplitudes{};
    RecordingHost host;
    ASSERT_TRUE(wb.runChain(Calculation::Pattern, {}, s, {}, host));
    const StDiffPattern& p = wb.pattern;
    ASSERT_TRUE(p.tdsDone);
    EXPECT_EQ(p.tds[0], p.sNorm[0]);  // e = 1 at Q = 0
    const std::size_t last = p.count - 1;
    const double e = std::exp(-p.q[last] * p.q[last] / 2);  // u² = 1 Å² with the default amplitudes
    EXPECT_NEAR(p.tds[last], p.sNorm[last] * e + 1 - e, 1e-12);
    EXPECT_NEAR(p.tds[last], 1.0, 1e-6);

    // Amplitudes: a monoatomic grain carries its one element on both kinds,
    // so u² = (ampA² + ampB²) / 2; without ampB, u² = ampA².
    const StScatEquPrm& cu = wb.elements[static_cast<std::size_t>(atomIndex("Cu", wb.elements))];
    const std::pair<std::optional<double>, double> cases[] = {{std::nullopt, 0.25}, {1.0, 0.625}};
    for (const auto& [ampB, u2] : cases) {
        EXPECT_DOUBLE_EQ(tdsMeanSquare({0.5, ampB}, cu, cu), u2);
        StDiffPattern damped = p;
        applyTds(damped, u2);
        const double ek = std::exp(-u2 * p.q[600] * p.q[600] / 2);
        EXPECT_NEAR(damped.tds[600], p.sNorm[600] * ek + 1 - ek, 1e-12) << u2;
    }
}

// The histogram route (two-bin mode, fine bins, sine table) against the Debye
// sum over every atom pair with exact sines. Bound per point, for N atoms:
// linear interpolation of sin(Qr)/(Qr) between grid points errs by at most
// w²·Q²/24 per pair (its second derivative in r is at most Q²/3), and the sine
// table by at most 2δ/(Q·r_min) per pair; the pair sum is scaled by 2/N.
TEST(Pattern, HistogramRouteAgreesWithTheDirectDebyeSum)
{
    Workbench wb = cuSphere("7");
    const NodeList& nodes = wb.model.nodesIni;
    const double n = static_cast<double>(nodes.size());
    PdhSettings pdh{0.005, false};
    PatternSettings s;
    s.prm.start = 10;
    s.prm.stop = 100;
    s.prm.step = 0.1;
    RecordingHost host;
    ASSERT_TRUE(wb.runChain(Calculation::Pattern, pdh, s, {}, host));
    const StDiffPattern& p = wb.pattern;
    const double w = pdh.binWidth, rMin = 3.615 / std::sqrt(2.0);
    const double delta = 2 * kPi / s.prm.lambda * w * std::sin(s.prm.step * kPi / 360);
    double worst = 0;
    for (std::size_t i = 0; i < p.count; i += 37) {
        const double q = p.q[i];
        double sum = 0;
        for (std::size_t a = 0; a < nodes.size(); ++a)
            for (std::size_t b = a + 1; b < nodes.size(); ++b) {
                const double x = q * nodesDist(nodes[a], nodes[b]);
                sum += std::sin(x) / x;
            }
        const double direct = 1 + 2 / n * sum;
        const double bound = (n - 1) * (w * w * q * q / 24 + 2 * delta / (q * rMin));
        EXPECT_NEAR(p.sNorm[i], direct, bound) << "2θ = " << p.twoTheta[i] * 180 / kPi;
        worst = std::max(worst, std::abs(p.sNorm[i] - direct) / bound);
    }
    EXPECT_LT(worst, 1.0);
}

// Cu (111): d = a/√3, so with Cu Kα (1.5444 Å) the strongest line lies at
// 2θ = 2·asin(λ√3 / 2a) = 43.4°.
TEST(Pattern, CopperStrongestPeakIsThe111Reflection)
{
    Workbench wb = cuSphere("20");
    PatternSettings s;
    s.prm.lambda = 1.5444;
    s.prm.anode = "Cu";
    s.prm.start = 20;
    s.prm.stop = 100;
    s.prm.step = 0.02;
    RecordingHost host;
    ASSERT_TRUE(wb.runChain(Calculation::Pattern, {}, s, {}, host));
    const StDiffPattern& p = wb.pattern;
    std::size_t peak = 0;
    for (std::size_t i = 0; i < p.count; ++i)
        if (p.intensity[i] > p.intensity[peak])
            peak = i;
    const double expected = 2 * std::asin(1.5444 * std::sqrt(3.0) / (2 * 3.615)) * 180 / kPi;
    EXPECT_NEAR(p.twoTheta[peak] * 180 / kPi, expected, 0.25);
}

TEST(Pattern, ParameterSummary)
{
    StDiffPrm prm;
    prm.anode = "Ag";
    prm.lambda = 0.561;
    std::ostringstream out;
    out << prm;
    EXPECT_EQ(out.str(), "** Diffraction calculations parameters:\r\nXRay anode: Ag\r\nlambda: 0.561");
    prm.fileName = "a.diff";
    std::ostringstream withFile;
    withFile << prm;
    EXPECT_EQ(withFile.str(),
              "** Diffraction calculations parameters:\r\ndata from file: a.diff\r\nXRay anode: Ag\r\nlambda: 0.561");
}
