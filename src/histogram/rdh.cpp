/*
 * Builds radial histograms, which measure distances from one or two centre atoms instead of
 * between all pairs. startRdh checks the inputs, chooses the centres and takes the snapshot;
 * calcRdh then expresses each centre as a one-row block and reuses fillPairHistograms. A
 * monoatomic run needs an atom exactly at the origin, while a biatomic run finds one centre per
 * kind and fills four histograms.
 */
#include "histogram/rdh.h"

#include <cmath>
#include <cstdint>

namespace grainex {
namespace {

// The last atom of [begin, end) nearer to the origin than the atoms'
// centroid, by the r each atom carries.
std::optional<std::uint64_t> lastInsideCentroid(const NodeList& nodes, std::uint64_t begin, std::uint64_t end)
{
    double sx = 0, sy = 0, sz = 0;
    for (std::uint64_t j = begin; j < end; ++j) {
        sx += nodes[j].x;
        sy += nodes[j].y;
        sz += nodes[j].z;
    }
    const double n = static_cast<double>(end - begin);
    const double rho = std::sqrt(calcRadius2(sx / n, sy / n, sz / n));
    std::optional<std::uint64_t> found;
    for (std::uint64_t j = begin; j < end; ++j) {
        // The strict comparison finds nothing when the centroid is at the origin, or when the
        // range is empty and rho is NaN; the caller then supplies a fallback.
        if (nodes[j].r < rho)
            found = j;
    }
    return found;
}

// The two centres of a biatomic model whose atoms of kind A are the first nA.
void findCentres(const GrainModel& model, std::uint64_t nA, bool alwaysSearchCenter, RdhJob& job)
{
    const NodeList& nodes = model.currNodes();
    const std::uint64_t n = nodes.size();
    if (model.centerGNindex >= 0 && !alwaysSearchCenter) {
        const auto centre = static_cast<std::uint64_t>(model.centerGNindex);
        // The model's centre serves only if it is an atom of kind A and the atom nA places later
        // exists: with nA = 100 and n = 200, centre 7 gives the pair 7 and 107.
        if (centre < nA && nA + centre < n) {
            job.centreA = centre;
            job.centreB = nA + centre;
            return;
        }
    }
    job.centreA = lastInsideCentroid(nodes, 0, nA).value_or(0);
    // Without a B atom inside its centroid, the partner at the same offset in the B range is used,
    // or the A centre itself when that offset runs past the list.
    const std::uint64_t partner = nA + job.centreA < n ? nA + job.centreA : job.centreA;
    job.centreB = lastInsideCentroid(nodes, nA, n).value_or(partner);
}

// The atoms of kind A: the model's count when it leaves atoms of both kinds,
// else the first half.
std::uint64_t kindACount(const GrainModel& model)
{
    const std::uint64_t n = model.currNodes().size();
    const std::uint64_t nA = model.grainPrm.numOfAtomsA;
    // For n ≥ 2 both branches leave at least one atom of each kind, so neither centroid is taken
    // over an empty range.
    return nA >= 1 && nA < n ? nA : n / 2;
}

std::optional<std::uint64_t> originAtom(const NodeList& nodes)
{
    for (std::uint64_t j = 0; j < nodes.size(); ++j) {
        if (nodes[j].r == 0.0)
            return j;
    }
    return std::nullopt;
}

}  // namespace

PairProgressScale rdhProgressScale(std::uint64_t distances)
{
    PairProgressScale scale;
    double m = static_cast<double>(distances);
    // Gauge and step are halved together until the maximum fits a signed 32-bit integer:
    // 3000000000 distances give max 1500000000 with inc 0.5.
    while (m > 2147483647.0) {
        m *= 0.5;
        scale.inc *= 0.5;
    }
    scale.max = static_cast<std::int64_t>(m);
    return scale;
}

std::optional<RdhJob> startRdh(const GrainModel& model, double binWidth, bool oneBinMode, bool alwaysSearchCenter,
                               CalcHost& host)
{
    const NodeList& nodes = model.currNodes();
    const bool monoatomic = !model.grainPrm.biatomic;
    // Distances from the atom at the origin are given half of maxDist as their range; biatomic
    // centres may lie elsewhere and get all of it.
    const double reach = monoatomic ? 0.5 * model.grainPrm.maxDist : model.grainPrm.maxDist;
    if (binWidth == 0) {
        host.msgDlgErr(kRdhNoBins);
        return std::nullopt;
    }
    if (!(binWidth > 0)) {
        host.msgDlgErr(kBinWidthNotPositive);
        return std::nullopt;
    }
    RdhJob job;
    if (monoatomic) {
        // Also turns away an empty model, as no atom is found; together with the size test below
        // this protects pairJobOf, which reads the first and last atom.
        const auto centre = originAtom(nodes);
        if (!centre) {
            host.msgDlgErr(kRdhNoCentre);
            return std::nullopt;
        }
        job.centreA = *centre;
    } else if (nodes.size() < 2) {
        host.msgDlgErr(kRdhNoKinds);
        return std::nullopt;
    }
    job.pairs = pairJobOf(model, binWidth, oneBinMode);
    const std::uint32_t nbins = pdhBinCount(reach, binWidth);
    job.pairs.nbins = nbins;
    if (!binsFitInMemory(nbins, pairRunMemory(job.pairs, monoatomic ? 1 : 4), reach, binWidth, host))
        return std::nullopt;
    if (!monoatomic) {
        const std::uint64_t nA = kindACount(model);
        // Replaces the count set by pairJobOf, so that the blocks split the atoms where
        // findCentres did.
        job.pairs.atomsA = static_cast<std::uint32_t>(nA);
        findCentres(model, nA, alwaysSearchCenter, job);
    }
    job.pairs.coords = PairCoordinates::of(nodes);
    host.log("  ");
    host.log("... RDH CALCULATIONS ...");
    return job;
}

bool calcRdh(const RdhJob& job, StResPdh& result, CalcHost& host)
{
    return job.pairs.monoatomic ? calcPdhMonoSF(job, result, host) : calcPdhBiSF(job, result, host);
}

bool calcPdhMonoSF(const RdhJob& job, StResPdh& result, CalcHost& host)
{
    const std::uint64_t n = job.pairs.coords.size(), c = job.centreA;
    // Two column ranges leave out the centre itself, so no zero self-distance is counted; both add
    // to histogram 0, n − 1 distances in all.
    const PairBlock blocks[] = {{c, c + 1, 0, c, false, 0}, {c, c + 1, c + 1, n, false, 0}};
    return fillPairHistograms(job.pairs, {blocks, 1, 1, rdhProgressScale(n - 1)}, result, host);
}

bool calcPdhBiSF(const RdhJob& job, StResPdh& result, CalcHost& host)
{
    const std::uint64_t n = job.pairs.coords.size(), nA = job.pairs.atomsA;
    const std::uint64_t a = job.centreA, b = job.centreB;
    // The four rows cover nA + nB + nB + nA = 2n distances, the number given to the gauge. Each
    // centre is also among the columns of its own kind.
    const PairBlock blocks[] = {
        {a, a + 1, 0, nA, false, 0},  // Rii
        {a, a + 1, nA, n, false, 1},  // Rij
        {b, b + 1, nA, n, false, 2},  // Rjj
        {b, b + 1, 0, nA, false, 3},  // Rji
    };
    if (!fillPairHistograms(job.pairs, {blocks, 4, 1, rdhProgressScale(2 * n)}, result, host))
        return false;
    // Removes the zero distance of each centre to itself, which lands at the start of the grid.
    // The first two bins are cleared in all four histograms, along with anything else counted
    // there, and each must have at least two bins.
    for (auto& h : result.hist)
        h[0] = h[1] = 0.0;
    return true;
}

}  // namespace grainex
