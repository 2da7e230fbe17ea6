#include "model/vibration.h"

#include <cmath>
#include <numbers>

#include "common/number_text.h"
#include "model/build.h"

namespace grainex {
namespace {

constexpr double kMaxSigma = 1e6;  // Å; keeps every displacement finite in single precision

// σ of a field, or nothing after its error box.
std::optional<double> sigmaOf(const std::string& text, CalcHost& host)
{
    const auto sigma = parseNumber(text);
    if (!sigma) {
        host.msgDlgErr(conversionError(text));
        return std::nullopt;
    }
    if (!(*sigma >= 0 && *sigma <= kMaxSigma)) {
        host.msgDlgErr("the σ of the thermal vibrations should be a length from 0 to 1e+06 Å");
        return std::nullopt;
    }
    return sigma;
}

void displace(StGrainNode& node, const Displacement& d)
{
    node.x += d.x;
    node.y += d.y;
    node.z += d.z;
}

// Every atom moved so that the one at `centre` is at the origin, and every r
// recomputed.
void recentre(NodeList& nodes, std::optional<std::size_t> centre)
{
    const StGrainNode origin = centre ? nodes[*centre] : StGrainNode{};
    for (StGrainNode& node : nodes) {
        if (centre) {
            node.x -= origin.x;
            node.y -= origin.y;
            node.z -= origin.z;
        }
        node.r = std::sqrt(calcRadius2(node.x, node.y, node.z));
    }
}

std::optional<std::size_t> centreAtom(const NodeList& nodes)
{
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].r == 0)
            return i;
    return std::nullopt;
}

}  // namespace

std::string vibPrmText(const StVibPrm& prm)
{
    if (!prm.on)
        return "** Thermal vibration model is off";
    std::string text = "** Thermal vibration parameters:\r\ntemperature: " + prm.temperature +
                       "\r\nmodel: " + (prm.tds ? "Io exp(-M)+TDS" : "static") + "\r\nlattice A amp.: " + prm.ampA;
    if (!prm.ampB.empty())
        text += "\r\nlattice B amp.: " + prm.ampB;
    return text;
}

double VibrationDraws::gaussian()
{
    // u₁ in (0, 1] keeps the logarithm finite; u₂ in [0, 1).
    const double u1 = static_cast<double>((engine_() >> 11) + 1) * 0x1p-53;
    const double u2 = static_cast<double>(engine_() >> 11) * 0x1p-53;
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
}

Displacement VibrationDraws::displacement(double sigma)
{
    const auto d = static_cast<float>(sigma * gaussian());
    const std::uint64_t m1 = engine_(), m2 = engine_();
    const float cosPolar = 2.0f * (static_cast<float>(m1 % 32767) / 32766.0f) - 1.0f;
    const float sinPolar = std::sqrt(1.0f - cosPolar * cosPolar);
    const float azimuth = static_cast<float>(m2 % 32767) / 32766.0f * (2 * std::numbers::pi_v<float>);
    return {d * sinPolar * std::cos(azimuth), d * sinPolar * std::sin(azimuth), d * cosPolar};
}

std::uint64_t randomSeed()
{
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

std::optional<ModifyResult> addThermalVibrations(const GrainModel& model, const VibrationInputs& inputs, CalcHost& host)
{
    if (const auto refusal = modifyRefusal(model)) {
        host.msgDlgErr(*refusal);
        return std::nullopt;
    }
    const bool biatomic = model.grainPrm.biatomic;
    const auto sigmaA = sigmaOf(inputs.sigmaA, host);
    if (!sigmaA)
        return std::nullopt;
    std::optional<double> sigmaB = sigmaA;
    if (biatomic && !inputs.sameVibration && !(sigmaB = sigmaOf(inputs.sigmaB, host)))
        return std::nullopt;

    const std::uint64_t seed = inputs.seed ? *inputs.seed : randomSeed();
    VibrationDraws draws(seed);
    ModifyResult result;
    NodeList& nodes = result.nodes = model.nodesIni;
    const std::size_t n = nodes.size();
    const std::size_t half = biatomic ? n / 2 : n;  // lattice B begins here
    if (biatomic && inputs.sameVibration) {
        for (std::size_t i = 0; i < half; ++i) {
            const Displacement d = draws.displacement(*sigmaA);
            displace(nodes[i], d);
            displace(nodes[i + half], d);
        }
        if (n % 2 != 0)  // the last atom of an odd list has no partner
            displace(nodes[n - 1], draws.displacement(*sigmaA));
    } else {
        for (std::size_t i = 0; i < n; ++i)
            displace(nodes[i], draws.displacement(i < half ? *sigmaA : *sigmaB));
    }
    recentre(nodes, centreAtom(model.nodesIni));

    const StGrainPrm& grain = model.grainPrm;
    result.radiusMod = grain.radius;
    result.lattPrmMod = grain.lattPrm;
    result.relChange = 0;
    result.maxDist = modelDiameter(nodes);
    result.thermVib = true;
    result.vibPrm = model.vibPrm;
    result.vibPrm.on = true;
    result.vibPrm.stdA = inputs.sigmaA;
    result.vibPrm.stdB = inputs.sigmaB;
    result.memo = {"random seed: " + std::to_string(seed), "grainPrm maxDist " + defaultNumText(result.maxDist)};
    return result;
}

}  // namespace grainex
