/*
 * Computes a strained copy of the ideal grain and, as a separate step, moves such a result into
 * the model. The radial map built from the shells is applied to the first part of the node list,
 * and the sublattice atoms in the second part then copy the shifts of their partners.
 * modifyBySections converts the dialog's table to shells first and leaves the rest to strainGrain.
 * The model is const until commitModify, so a refusal or a dropped result needs no undoing.
 */
#include "model/modify.h"

#include <cmath>

#include "common/number_text.h"
#include "common/text_lines.h"
#include "model/build.h"

namespace grainex {
namespace {

constexpr const char* kCheckShells = "Error. Check shells settings";
// Atoms closer than this to the centre (the axis of a cylinder) stay in place.
constexpr double kCentreDistance = 1e-05;

// The atom moved from its radius ρ to F(ρ); ρ is measured from the centre,
// or from the axis of a cylinder, whose atoms keep their z.
StGrainNode strained(const StGrainNode& ideal, const funcGeneric0& map, bool axial)
{
    StGrainNode node = ideal;
    const double rho =
        axial ? std::sqrt(ideal.x * ideal.x + ideal.y * ideal.y) : std::sqrt(calcRadius2(ideal.x, ideal.y, ideal.z));
    // Returning here also avoids dividing by a zero radius below; such an atom keeps its old r as
    // well.
    if (rho < kCentreDistance)
        return node;
    const double rhoMod = map(rho);
    // Scaling the coordinates by one factor keeps the direction: with ρ = 2 and F(ρ) = 2.1 the
    // factor is 1.05, and x = 1 becomes 1.05.
    const double scale = rhoMod / rho;
    node.x = ideal.x * scale;
    node.y = ideal.y * scale;
    if (!axial)
        node.z = ideal.z * scale;
    node.r = rhoMod;
    return node;
}

// A sublattice atom translated with its lattice atom.
StGrainNode movedWith(const StGrainNode& ideal, const StGrainNode& latticeIdeal, const StGrainNode& latticeMod)
{
    StGrainNode node = ideal;
    node.x += latticeMod.x - latticeIdeal.x;
    node.y += latticeMod.y - latticeIdeal.y;
    node.z += latticeMod.z - latticeIdeal.z;
    node.r = latticeMod.r;
    return node;
}

bool allFinite(const NodeList& nodes)
{
    for (const StGrainNode& node : nodes)
        if (!std::isfinite(node.x) || !std::isfinite(node.y) || !std::isfinite(node.z))
            return false;
    return true;
}

}  // namespace

std::optional<std::string> modifyRefusal(const GrainModel& model)
{
    if (model.nodesIni.empty())
        return "You must create a model to modify atom positions";
    if (model.grainPrm.shape == kShapeCube)
        return "Atom positions of a cube grain cannot be modified";
    return std::nullopt;
}

std::size_t sublatticeStart(const GrainModel& model)
{
    const std::size_t n = model.nodesIni.size();
    const std::int32_t structure = model.grainPrm.structure;
    // Zinc blende with an odd count cannot be split into pairs, so the whole list counts as
    // lattice atoms. With 8 atoms the second half starts at index 4.
    const bool halves =
        (structure == kStructZincBlende && n % 2 == 0) || (structure == kStructHcp && model.hcpPrm.sublattice);
    return halves ? n / 2 : n;
}

std::optional<ModifyResult> strainGrain(const GrainModel& model, const ShellList& shells, CalcHost& host)
{
    if (const auto refusal = modifyRefusal(model)) {
        host.msgDlgErr(*refusal);
        return std::nullopt;
    }
    if (shells.empty()) {
        host.msgDlgErr(kCheckShells);
        return std::nullopt;
    }
    const StGrainPrm& grain = model.grainPrm;
    const NodeList& ideal = model.nodesIni;
    const funcGeneric0 map(shells);
    const bool axial = grain.shape != kShapeSphere;
    // Atom i of the second part belongs to atom i − half of the first. The first loop must
    // therefore finish before the second, which reads the moved partners from result.nodes.
    // Without halves the second loop does not run.
    const std::size_t half = sublatticeStart(model);

    ModifyResult result;
    result.nodes.reserve(ideal.size());
    for (std::size_t i = 0; i < half; ++i)
        result.nodes.push_back(strained(ideal[i], map, axial));
    for (std::size_t i = half; i < ideal.size(); ++i)
        result.nodes.push_back(movedWith(ideal[i], ideal[i - half], result.nodes[i - half]));
    // This comes before the derived values, so no radius or diameter is reported from positions
    // that are infinite or not a number.
    if (!allFinite(result.nodes)) {
        host.msgDlgErr(kCheckShells);
        return std::nullopt;
    }

    const double radius = grain.radius, a = grain.lattPrm;
    result.radiusMod = map(radius);
    // With R = 10, F(R) = 10.2 and a = 4 the new parameter is 4.08 and the relative change 2 %. A
    // zero radius keeps a, which avoids the division.
    result.lattPrmMod = radius > 0 ? a * (result.radiusMod / radius) : a;
    result.relChange = (result.lattPrmMod / a - 1) * 100;
    result.maxDist = modelDiameter(result.nodes);
    result.shells = shells;
    result.vibPrm = model.vibPrm;
    // The strain starts from the ideal positions, so the settings are carried over with vibration
    // switched off.
    result.vibPrm.on = false;
    result.memo = {" maxDist: " + defaultNumText(result.maxDist), " ** parameters after modification",
                   " radius: " + float2str(result.radiusMod), " lattice param.: " + float2str(result.lattPrmMod),
                   " rel. change (%): " + float2str(result.relChange)};
    return result;
}

std::optional<ModifyResult> modifyBySections(const GrainModel& model, const ShellTable& table, CalcHost& host)
{
    if (const auto refusal = modifyRefusal(model)) {
        host.msgDlgErr(*refusal);
        return std::nullopt;
    }
    const SectionsUpdate update = updateSections(table, model.grainPrm);
    if (!update.ok) {
        host.msgDlgErr(update.error.value_or(kCheckShells));
        return std::nullopt;
    }
    // strainGrain has already shown its own error box when it returns nothing, so no message is
    // added here.
    auto result = strainGrain(model, update.shells, host);
    if (result) {
        std::vector<std::string> memo = memoLines(shellsText(update.shells));
        memo.insert(memo.end(), result->memo.begin(), result->memo.end());
        result->memo = std::move(memo);
    }
    return result;
}

void commitModify(GrainModel& model, ModifyResult&& result)
{
    StGrainPrm& prm = model.grainPrm;
    model.nodesMod = std::move(result.nodes);
    model.currIsModified = true;
    prm.modified = true;
    prm.thermVib = result.thermVib;
    prm.radiusMod = result.radiusMod;
    prm.lattPrmMod = result.lattPrmMod;
    prm.relChange = result.relChange;
    prm.maxDist = result.maxDist;
    // A result without a profile leaves the model's present shells in place.
    if (result.shells)
        model.shells = std::move(*result.shells);
    model.vibPrm = std::move(result.vibPrm);
}

std::vector<std::string> memoLines(const std::string& text)
{
    std::vector<std::string> lines;
    TextLines reader(text);
    // The line is a view, so it is copied into a string that outlives the text.
    for (std::string_view line; reader.next(line);)
        lines.emplace_back(line);
    return lines;
}

}  // namespace grainex
