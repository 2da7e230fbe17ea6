#include "model/hcp_build.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "common/memory_budget.h"
#include "model/build.h"
#include "model/hcp_sequence.h"

namespace grainex {
namespace {

const double kRoot3 = std::sqrt(3.0);

struct Shift {
    double x, y;
};

// Lateral position of a layer: the centroids of the two kinds of triangles
// of the net, (0, 0), (0, a) and (a·√3/2, a/2), or (0, 0), (a·√3/2, ±a/2).
Shift letterShift(char letter, double a)
{
    return letter == 'B' ? Shift{a * kRoot3 / 6, a / 2} : letter == 'C' ? Shift{a * kRoot3 / 3, 0} : Shift{0, 0};
}

std::string upperCased(std::string_view sequence)
{
    std::string letters(sequence);
    for (char& ch : letters)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return letters;
}

double ringCount(double radius, double a)
{
    return std::ceil(radius / a / (kRoot3 / 2));
}

// Bytes the base layer and the stack can take at most: every layer a sphere
// reaches (|h·c| ≤ R) or every layer of a cylinder, each as large as the
// patch, doubled by the sublattice.
double hcpMemoryEstimate(const StHcpPrm& prm, const StGrainPrm& grain)
{
    const double l = ringCount(grain.radius, prm.a);
    const double base = 3 * l * l + 3 * l + 1;
    double layers = static_cast<double>(prm.sequence.size());
    if (grain.shape == kShapeSphere)
        layers = std::min(layers, 2 * std::floor(grain.radius / prm.c) + 1);
    const double atoms = base * layers * (prm.sublattice ? 2 : 1);
    return (base + atoms) * static_cast<double>(sizeof(StGrainNode));
}

StGrainNode placed(const StGrainNode& basePoint, Shift shift, double z, std::int32_t layer)
{
    StGrainNode node = basePoint;
    node.x += shift.x;
    node.y += shift.y;
    node.z = z;
    node.layer = layer;
    return node;
}

// Layers p = 0 … n − 1 at z = p·c; r is the distance from the axis.
void stackCylinder(const NodeList& base, const std::string& letters, const StHcpPrm& prm, NodeList& nodes)
{
    nodes.reserve(base.size() * letters.size() * (prm.sublattice ? 2 : 1));
    for (std::size_t p = 0; p < letters.size(); ++p) {
        const Shift shift = letterShift(letters[p], prm.a);
        const double z = static_cast<double>(p) * prm.c;
        for (const StGrainNode& point : base) {
            StGrainNode& node = nodes.emplace_back(placed(point, shift, z, static_cast<std::int32_t>(p)));
            node.r = std::sqrt(node.x * node.x + node.y * node.y);
        }
    }
}

// Atoms of a sphere: its volume over the volume per atom, (√3/2)·a²·c, and
// a tenth more for the surface; the list grows if that is not enough.
std::size_t sphereAtomsEstimate(double radius, const StHcpPrm& prm, std::size_t candidates)
{
    const double volume = 4 * std::numbers::pi / 3 * radius * radius * radius;
    const double atoms = 1.1 * volume / (kRoot3 / 2 * prm.a * prm.a * prm.c);
    return static_cast<std::size_t>(std::min(atoms, static_cast<double>(candidates)));
}

// Layer k = 1 … n at height h·c, h = ⌊−n/2⌋ + k − 1, cut at the radius.
void stackSphere(const NodeList& base, const std::string& letters, const StHcpPrm& prm, double radius, NodeList& nodes)
{
    nodes.reserve(sphereAtomsEstimate(radius, prm, base.size() * letters.size()) * (prm.sublattice ? 2 : 1));
    const double r2Max = radius * radius;
    const auto n = static_cast<std::int64_t>(letters.size());
    const std::int64_t lowest = -((n + 1) / 2);
    for (std::int64_t k = 1; k <= n; ++k) {
        const double z = static_cast<double>(lowest + k - 1) * prm.c;
        if (z * z > r2Max)  // no point of this layer can lie within the sphere
            continue;
        const Shift shift = letterShift(letters[static_cast<std::size_t>(k - 1)], prm.a);
        for (const StGrainNode& point : base) {
            const double x = point.x + shift.x, y = point.y + shift.y;
            const double r2 = calcRadius2(x, y, z);
            if (r2 > r2Max)
                continue;
            StGrainNode& node = nodes.emplace_back(placed(point, shift, z, static_cast<std::int32_t>(k)));
            node.r = std::sqrt(r2);
        }
    }
}

// Partners u·c above every atom, with its layer and r, carrying the second
// element of a biatomic grain; they are not cut against the grain's surface.
void appendSublattice(NodeList& nodes, double height, const StGrainPrm& grain)
{
    const std::size_t n = nodes.size();
    nodes.reserve(2 * n);
    const AtomName secondName = grain.atomName2;
    for (std::size_t i = 0; i < n; ++i) {
        StGrainNode partner = nodes[i];
        partner.z += height;
        if (grain.biatomic) {
            partner.atomName = secondName;
            partner.elemIndex = grain.elemIndex2;
        }
        nodes.push_back(std::move(partner));
    }
}

}  // namespace

std::uint64_t hcpMinLayers(const StGrainPrm& grain, double c)
{
    return sphereLayerCount(grain.radius, grain.lattPrm / std::sqrt(2.0), c);
}

void cutSphereSequence(StHcpPrm& prm, const StGrainPrm& grain)
{
    const std::uint64_t minLayers = hcpMinLayers(grain, prm.c);
    if (grain.shape == kShapeSphere && prm.sequence.size() > minLayers)
        prm.sequence.resize(static_cast<std::size_t>(minLayers));
}

std::optional<std::string> hcpBuildRefusal(const StHcpPrm& prm, const StGrainPrm& grain)
{
    if (!(prm.a > 0) || !(prm.c > 0) || !std::isfinite(prm.a) || !std::isfinite(prm.c))
        return "the hcp lattice parameters a and c should be greater than 0";
    if (prm.sublattice && !std::isfinite(prm.u))
        return "the sublattice height u should be a number";
    if (prm.sequence.empty())
        return "the layer sequence is empty";
    if (prm.sequence.size() > kMaxSequenceLength)
        return kSequenceTooLong;
    if (upperCased(prm.sequence).find_first_not_of("ABC") != std::string::npos)
        return "Invalid layer. STOP!";
    if (grain.biatomic && !prm.sublattice)
        return "a biatomic hcp grain needs the sublattice for its second element";
    if (!fitsInMemory(hcpMemoryEstimate(prm, grain)))
        return kGrainTooLarge;
    return std::nullopt;
}

NodeList lattBase(double a, double radius, AtomName atomName, std::int32_t elemIndex)
{
    const auto l = static_cast<std::int64_t>(ringCount(radius, a));
    const double rowSpacing = a * kRoot3 / 2;
    NodeList base;
    base.reserve(static_cast<std::size_t>(3 * l * l + 3 * l + 1));
    const auto add = [&](double x, double y) {
        StGrainNode& node = base.emplace_back();
        node.x = x;
        node.y = y;
        node.r = std::sqrt(x * x + y * y);
        node.atomName = atomName;
        node.elemIndex = elemIndex;
    };
    for (std::int64_t i = -l; i <= l; ++i)
        add(0, static_cast<double>(i) * a);
    // The rows i = 1 … l on one side and their mirror images through the
    // origin on the other, point by point.
    for (std::int64_t i = 1; i <= l; ++i)
        for (std::int64_t k = 0; k <= 2 * l - i; ++k) {
            const double x = static_cast<double>(i) * rowSpacing;
            const double y = static_cast<double>(k - l) * a + static_cast<double>(i) * (a / 2);
            add(x, y);
            add(-x, -y);
        }
    return base;
}

bool buildHcp(const StHcpPrm& prm, const StGrainPrm& grain, NodeList& nodes, CalcHost& host)
{
    nodes = NodeList();
    if (const auto refusal = hcpBuildRefusal(prm, grain)) {
        host.msgDlgErr(*refusal);
        return false;
    }
    try {
        NodeList base = lattBase(prm.a, grain.radius, grain.atomName1, grain.elemIndex1);
        const std::string letters = upperCased(prm.sequence);
        if (grain.shape == kShapeSphere) {
            stackSphere(base, letters, prm, grain.radius, nodes);
        } else {
            if (prm.circular)
                std::erase_if(base, [&](const StGrainNode& point) {
                    return point.x * point.x + point.y * point.y > grain.radius * grain.radius;
                });
            stackCylinder(base, letters, prm, nodes);
        }
        if (prm.sublattice)
            appendSublattice(nodes, prm.u * prm.c, grain);
    } catch (const std::bad_alloc&) {
        nodes = NodeList();
        host.msgDlgErr(kGrainTooLarge);
        return false;
    }
    return true;
}

void adjustCenterAtom(NodeList& nodes, std::int32_t& centerGNindex)
{
    if (nodes.empty())
        return;
    const auto centre = std::min_element(nodes.begin(), nodes.end(),
                                         [](const StGrainNode& a, const StGrainNode& b) { return a.r < b.r; });
    centerGNindex = static_cast<std::int32_t>(centre - nodes.begin());
    if (centre->r == 0)
        return;
    const double x0 = centre->x, y0 = centre->y, z0 = centre->z;
    for (StGrainNode& node : nodes) {
        node.x -= x0;
        node.y -= y0;
        node.z -= z0;
        node.r = std::sqrt(calcRadius2(node.x, node.y, node.z));
    }
}

}  // namespace grainex
