// Random thermal vibrations: their repeatability, their statistics, the
// damping of the diffraction pattern they cause, and the rules of the two
// lattices.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>
#include <string>

#include "app/workbench.h"
#include "common/number_text.h"
#include "model/vibration.h"
#include "support/grains.h"
#include "support/recording_host.h"

using namespace grainex;
using grainex::testing::builtModel;
using grainex::testing::builtWorkbench;
using grainex::testing::RecordingHost;

namespace {

ModifyResult vibrated(const GrainModel& model, VibrationInputs inputs)
{
    RecordingHost host;
    auto result = addThermalVibrations(model, inputs, host);
    EXPECT_TRUE(result.has_value()) << (host.errors().empty() ? "" : host.errors().front());
    return result ? std::move(*result) : ModifyResult{};
}

VibrationInputs sigma(const std::string& a, const std::string& b = "0.125", bool same = false,
                      std::uint64_t seed = 20260916)
{
    return {a, b, same, seed};
}

bool sameBits(const NodeList& a, const NodeList& b)
{
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (bits(a[i].x) != bits(b[i].x) || bits(a[i].y) != bits(b[i].y) || bits(a[i].z) != bits(b[i].z) ||
            bits(a[i].r) != bits(b[i].r))
            return false;
    return true;
}

struct Vector {
    double x = 0, y = 0, z = 0;
};

Vector moved(const StGrainNode& mod, const StGrainNode& ideal)
{
    return {mod.x - ideal.x, mod.y - ideal.y, mod.z - ideal.z};
}

}  // namespace

TEST(Vibration, SameSeedGivesTheSameModelToTheLastBit)
{
    const GrainModel model = builtModel({.radius = "9"});
    const ModifyResult first = vibrated(model, sigma("0.15"));
    EXPECT_TRUE(sameBits(first.nodes, vibrated(model, sigma("0.15")).nodes));
    EXPECT_FALSE(sameBits(first.nodes, vibrated(model, sigma("0.15", "0.125", false, 20260917)).nodes));
    EXPECT_EQ(first.memo.at(0), "random seed: 20260916");
    EXPECT_EQ(first.memo.at(1), "grainPrm maxDist " + defaultNumText(first.maxDist));
    EXPECT_EQ(first.maxDist, modelDiameter(first.nodes));

    // Without a seed each run draws its own and reports it; that seed repeats the run.
    VibrationInputs unseeded = sigma("0.15");
    unseeded.seed.reset();
    const ModifyResult drawn = vibrated(model, unseeded);
    const std::string line = drawn.memo.at(0);
    ASSERT_EQ(line.rfind("random seed: ", 0), 0u);
    const auto seed = std::stoull(line.substr(13));
    EXPECT_TRUE(sameBits(drawn.nodes, vibrated(model, sigma("0.15", "0.125", false, seed)).nodes));
}

// The length of a displacement has the spread σ, its direction is uniform on
// the sphere: each axis gets σ²/3. (Drawing the polar angle itself uniformly
// would give z σ²/2 and x, y σ²/4 each.) The re-centring moves every atom by
// the same vector, which the mean displacement takes out.
TEST(Vibration, DisplacementsHaveTheSpreadSigmaEvenlyOverTheAxes)
{
    const GrainModel model = builtModel({.radius = "30"});
    const ModifyResult result = vibrated(model, sigma("0.15"));
    const auto n = static_cast<double>(model.nodesIni.size());
    Vector mean;
    for (std::size_t i = 0; i < model.nodesIni.size(); ++i) {
        const Vector d = moved(result.nodes[i], model.nodesIni[i]);
        mean = {mean.x + d.x / n, mean.y + d.y / n, mean.z + d.z / n};
    }
    Vector square;
    for (std::size_t i = 0; i < model.nodesIni.size(); ++i) {
        const Vector d = moved(result.nodes[i], model.nodesIni[i]);
        square.x += (d.x - mean.x) * (d.x - mean.x) / n;
        square.y += (d.y - mean.y) * (d.y - mean.y) / n;
        square.z += (d.z - mean.z) * (d.z - mean.z) / n;
    }
    const double s2 = 0.15 * 0.15;
    EXPECT_NEAR(square.x + square.y + square.z, s2, 0.03 * s2);
    for (const double axis : {square.x, square.y, square.z})
        EXPECT_NEAR(axis, s2 / 3, 0.05 * s2 / 3);
}

// Each atom takes its three draws in list order: the second atom's
// displacement is the second one drawn. Without an atom at the centre the
// grain is not moved back.
TEST(Vibration, AtomsDrawInListOrder)
{
    GrainModel model;
    model.grainPrm.radius = 2;
    model.grainPrm.lattPrm = 2;
    model.nodesIni.resize(2);
    model.nodesIni[0].x = model.nodesIni[0].r = 1;
    model.nodesIni[1].x = -1;
    model.nodesIni[1].r = 1;
    const ModifyResult result = vibrated(model, sigma("0.2"));
    VibrationDraws draws(20260916);
    for (std::size_t i = 0; i < 2; ++i) {
        const Displacement d = draws.displacement(0.2);
        EXPECT_EQ(result.nodes[i].x, model.nodesIni[i].x + d.x) << i;
        EXPECT_EQ(result.nodes[i].y, static_cast<double>(d.y)) << i;
        EXPECT_EQ(result.nodes[i].z, static_cast<double>(d.z)) << i;
        EXPECT_NE(d.z, 0.0f);
    }
}

// σ = 0 gives the ideal grain back; otherwise the atom at the centre is
// moved back to the origin with the whole grain.
TEST(Vibration, CentreAtomStaysAtTheOrigin)
{
    const GrainModel model = builtModel({.radius = "9"});
    const ModifyResult still = vibrated(model, sigma("0"));
    for (std::size_t i = 0; i < model.nodesIni.size(); ++i) {
        const StGrainNode &mod = still.nodes[i], &ideal = model.nodesIni[i];
        ASSERT_TRUE(mod.x == ideal.x && mod.y == ideal.y && mod.z == ideal.z) << i;
    }
    const ModifyResult result = vibrated(model, sigma("0.3"));
    const StGrainNode& centre = result.nodes.at(0);
    EXPECT_TRUE(centre.x == 0 && centre.y == 0 && centre.z == 0 && centre.r == 0);
}

// The two lattices of a biatomic grain: each with its own σ, or an atom and
// its partner by one draw.
TEST(Vibration, LatticesOfABiatomicGrain)
{
    const GrainModel zns = builtModel({.a = "5.41",
                                       .radius = "9",
                                       .lattice = LatticeChoice::ZincBlende,
                                       .biatomic = true,
                                       .elementA = "Zn",
                                       .elementB = "S"});
    const std::size_t half = zns.nodesIni.size() / 2;

    const ModifyResult together = vibrated(zns, sigma("0.2", "not used", true));
    for (std::size_t i = 0; i < half; ++i) {
        const Vector a = moved(together.nodes[i], zns.nodesIni[i]);
        const Vector b = moved(together.nodes[i + half], zns.nodesIni[i + half]);
        ASSERT_NEAR(a.x, b.x, 1e-12) << i;
        ASSERT_NEAR(a.y, b.y, 1e-12) << i;
        ASSERT_NEAR(a.z, b.z, 1e-12) << i;
    }

    // σ_B = 0: lattice B moves only with the re-centring, as one body.
    const ModifyResult rigidB = vibrated(zns, sigma("0.2", "0"));
    const Vector shift = moved(rigidB.nodes[half], zns.nodesIni[half]);
    std::size_t movedA = 0;
    for (std::size_t i = 0; i < zns.nodesIni.size(); ++i) {
        const Vector d = moved(rigidB.nodes[i], zns.nodesIni[i]);
        const double off = std::abs(d.x - shift.x) + std::abs(d.y - shift.y) + std::abs(d.z - shift.z);
        if (i >= half)
            ASSERT_LT(off, 1e-12) << i;
        else
            movedA += off > 1e-6;
    }
    EXPECT_GT(movedA, half * 9 / 10);
    EXPECT_EQ(rigidB.vibPrm.stdA, "0.2");
    EXPECT_EQ(rigidB.vibPrm.stdB, "0");
    EXPECT_TRUE(rigidB.vibPrm.on);
}

TEST(Vibration, TextForm)
{
    StVibPrm prm;
    EXPECT_EQ(vibPrmText(prm), "** Thermal vibration model is off");
    prm.on = true;
    prm.temperature = "-";
    EXPECT_EQ(vibPrmText(prm),
              "** Thermal vibration parameters:\r\ntemperature: -\r\nmodel: static\r\nlattice A amp.: 1\r\n"
              "lattice B amp.: 1");
    prm.tds = true;
    prm.ampB.clear();
    EXPECT_EQ(vibPrmText(prm), "** Thermal vibration parameters:\r\ntemperature: -\r\nmodel: Io exp(-M)+TDS\r\n"
                               "lattice A amp.: 1");
}

TEST(Vibration, Refusals)
{
    const GrainModel cu = builtModel({.radius = "6"});
    const GrainModel zns = builtModel({.a = "5.41",
                                       .radius = "6",
                                       .lattice = LatticeChoice::ZincBlende,
                                       .biatomic = true,
                                       .elementA = "Zn",
                                       .elementB = "S"});
    const char* kRange = "the \xCF\x83 of the thermal vibrations should be a length from 0 to 1e+06 \xC3\x85";
    const struct {
        const GrainModel* model;
        VibrationInputs inputs;
        std::string error;  // empty: accepted
    } cases[] = {
        {&cu, sigma("0.1", "x"), ""},  // lattice B of a monoatomic grain is not read
        {&zns, sigma("0.1", "x", true), ""},
        {&cu, sigma("x"), conversionError("x")},
        {&cu, sigma("-0.1"), kRange},
        {&cu, sigma("1e7"), kRange},
        {&zns, sigma("0.1", "x"), conversionError("x")},
        {&zns, sigma("0.1", "-1"), kRange},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        EXPECT_EQ(addThermalVibrations(*c.model, c.inputs, host).has_value(), c.error.empty()) << c.error;
        EXPECT_EQ(host.errors(), c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    }
}

// The Debye–Waller damping: uncorrelated displacements of spread σ damp the
// interference part S − 1 at the Bragg maxima by exp(−Q²σ²/3), the pattern's
// TDS factor exp(−u²Q²/2) with u² = 2σ²/3. Maxima of the Cu grain (fcc,
// a = 3.615 Å) up to 6 Å⁻¹: (111), (200), (220), (311).
TEST(Vibration, DampsTheBraggMaximaAsTheDebyeWallerFactor)
{
    const double s = 0.15;
    Workbench wb = builtWorkbench({.radius = "30"});
    PatternSettings settings;
    settings.prm.start = 5;
    settings.prm.stop = 32;
    settings.prm.step = 0.01;
    settings.tds = TdsAmplitudes{s * std::sqrt(2.0 / 3.0), std::nullopt};
    const PdhSettings bins{0.01, false};
    RecordingHost host;
    ASSERT_TRUE(wb.runChain(Calculation::Pattern, bins, settings, {}, host));
    const StDiffPattern ideal = wb.pattern;

    ASSERT_TRUE(wb.modify({{}, sigma("0.15")}, host));
    EXPECT_EQ(host.lines().at(host.lines().size() - 2), "random seed: 20260916");
    EXPECT_TRUE(wb.model.grainPrm.thermVib);
    ASSERT_TRUE(wb.runChain(Calculation::Pattern, bins, settings, {}, host));
    const StDiffPattern& hot = wb.pattern;
    ASSERT_EQ(hot.count, ideal.count);

    for (const double hkl : {3.0, 4.0, 8.0, 11.0}) {
        const double q = 2 * std::numbers::pi * std::sqrt(hkl) / 3.615;
        std::size_t peak = ideal.count;
        for (std::size_t i = 0; i < ideal.count; ++i)
            if (std::abs(ideal.q[i] / q - 1) < 0.03 && (peak == ideal.count || ideal.sNorm[i] > ideal.sNorm[peak]))
                peak = i;
        ASSERT_LT(peak, ideal.count);
        EXPECT_NEAR((hot.sNorm[peak] - 1) / (ideal.tds[peak] - 1), 1, 0.03) << "h² + k² + l² = " << hkl;
    }
}
