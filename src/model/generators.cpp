#include "model/generators.h"

#include <cmath>

namespace grainex {

void insertAtom(double x, double y, double z, double lowerR2, double upperR2, NodeList& target, AtomName atomName,
                std::int32_t kind)
{
    const double r2 = calcRadius2(x, y, z);
    if (r2 < lowerR2 || r2 > upperR2)
        return;
    StGrainNode node;
    node.atomName = atomName;
    node.elemIndex = kind;
    node.r = std::sqrt(r2);
    const auto put = [&](double px, double py, double pz) {
        node.x = px;
        node.y = py;
        node.z = pz;
        target.push_back(node);
    };
    // Mirror images whose sign changes touch only non-zero coordinates, so no
    // position is appended twice.
    put(x, y, z);
    if (z != 0) {
        put(x, y, -z);
        if (y != 0) {
            put(x, -y, -z);
            if (x != 0)
                put(-x, -y, -z);
        }
    }
    if (y != 0) {
        put(x, -y, z);
        if (x != 0)
            put(-x, -y, z);
    }
    if (x != 0) {
        put(-x, y, z);
        if (z != 0)
            put(-x, y, -z);
    }
}

GenNodes::GenNodes(std::int32_t code, std::string name, const StGrainPrm& prm, bool monoatomic)
    : code_(code), R_(prm.radius), a_(prm.lattPrm), shape_(prm.shape), name_(std::move(name)), kind1_(prm.elemIndex1),
      kind2_(monoatomic ? prm.elemIndex1 : prm.elemIndex2), name1_(prm.atomName1),
      name2_(monoatomic ? prm.atomName1 : prm.atomName2)
{
}

void GenNodes::appendCubicSublattice(std::span<const Centring> centrings, NodeList& target) const
{
    if (!(a_ > 0))
        return;  // a non-positive step would never leave the loops
    const double upper = shape_ == kShapeSphere ? R_ * R_ : 4 * R_ * R_;
    const double h = a_ / 2;
    for (double x = 0; x <= R_; x += a_)
        for (double y = 0; y <= R_; y += a_)
            for (double z = 0; z <= R_; z += a_)
                for (const Centring& c : centrings)
                    insertAtom(x + c.x * h, y + c.y * h, z + c.z * h, 0, upper, target, name1_, kind1_);
}

scNodes::scNodes(const StGrainPrm& prm, bool monoatomic) : GenNodes(kStructSc, "sc", prm, monoatomic) {}

void scNodes::nodesGenerator(NodeList& target)
{
    static constexpr Centring kPoint[] = {{0, 0, 0}};
    appendCubicSublattice(kPoint, target);
    count_ = target.size();
}

bccNodes::bccNodes(const StGrainPrm& prm, bool monoatomic) : GenNodes(kStructBcc, "bcc", prm, monoatomic) {}

void bccNodes::nodesGenerator(NodeList& target)
{
    static constexpr Centring kBodyCentred[] = {{0, 0, 0}, {1, 1, 1}};
    appendCubicSublattice(kBodyCentred, target);
    count_ = target.size();
}

fccNodes::fccNodes(const StGrainPrm& prm, bool monoatomic) : GenNodes(kStructFcc, "fcc", prm, monoatomic) {}

void fccNodes::nodesGenerator(NodeList& target)
{
    static constexpr Centring kFaceCentred[] = {{0, 0, 0}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    appendCubicSublattice(kFaceCentred, target);
    count_ = target.size();
}

diamNodes::diamNodes(const StGrainPrm& prm, bool monoatomic)
    : GenNodes(kStructZincBlende, monoatomic ? "zinc blende or diamond like" : "zinc blende", prm, monoatomic)
{
}

void diamNodes::nodesGenerator(NodeList& target)
{
    // The face-centred sublattice, its companions in the zinc-blende order.
    static constexpr Centring kFirstSublattice[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
    appendCubicSublattice(kFirstSublattice, target);
    const double q = a_ / 4;
    // Second sublattice: every first-sublattice atom shifted by a/4 along the
    // body diagonal; the copy keeps the r of its partner.
    const std::size_t n = target.size();
    target.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        StGrainNode node = target[i];
        node.x += q;
        node.y += q;
        node.z += q;
        node.elemIndex = kind2_;
        node.atomName = name2_;
        target.push_back(std::move(node));
    }
    count_ = target.size();
}

hcpNodes::hcpNodes(const StGrainPrm& prm, bool monoatomic) : GenNodes(kStructHcp, "hcp", prm, monoatomic) {}

}  // namespace grainex
