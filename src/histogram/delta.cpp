#include "histogram/delta.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/calc_run.h"
#include "common/rank_run.h"
#include "histogram/bin_copies.h"
#include "histogram/binning.h"
#include "histogram/lane_run.h"
#include "histogram/pdh.h"
#include "histogram/rank_share.h"
#include "model/build.h"

namespace grainex {
namespace {

struct DeltaSums {
    std::vector<double> ideal, change;
    std::optional<std::uint32_t> beyond;  // the last bin an ideal distance needed beyond the sums

    void addBeyond(std::uint32_t k) { beyond = std::max(beyond.value_or(0), k); }
};

struct Point {
    double x, y, z;
};

// The ideal and the modified distances from atom i to n atoms: the ideal
// distance's bin (binCount, the sink, for one beyond the sums), the ideal
// distance and the change of the distance. Returns the largest bin any
// distance needed.
GRAINEX_VECTOR_CLONES
std::uint32_t pairChanges(const double* __restrict xI, const double* __restrict yI, const double* __restrict zI,
                          const double* __restrict xM, const double* __restrict yM, const double* __restrict zM,
                          std::uint64_t n, Point rowI, Point rowM, double invWidth, std::uint32_t binCount,
                          std::uint32_t* __restrict index, double* __restrict ideal, double* __restrict change)
{
    std::uint32_t largest = 0;
    for (std::uint64_t j = 0; j < n; ++j) {
        const double dxI = xI[j] - rowI.x, dyI = yI[j] - rowI.y, dzI = zI[j] - rowI.z;
        const double dxM = xM[j] - rowM.x, dyM = yM[j] - rowM.y, dzM = zM[j] - rowM.z;
        const double dI = __builtin_sqrt((dxI * dxI + dyI * dyI) + dzI * dzI);
        const double dM = __builtin_sqrt((dxM * dxM + dyM * dyM) + dzM * dzM);
        const std::uint32_t k = oneBinIndex(dI, invWidth);
        largest = k > largest ? k : largest;
        index[j] = k < binCount ? k : binCount;
        ideal[j] = dI;
        change[j] = dM - dI;
    }
    return largest;
}

struct RowScratch {
    alignas(64) std::uint32_t index[lanes::kTile];
    alignas(64) double ideal[lanes::kTile];
    alignas(64) double change[lanes::kTile];
};

struct BinSums {
    double ideal = 0, change = 0;
};

// The sums of one lane, in copies (bin_copies.h): even and odd columns add to
// copies of their own, summed at the end.
class DeltaLane {
public:
    explicit DeltaLane(const DeltaJob& job)
        : ideal_(job.ideal), modified_(job.modified), invWidth_(1.0 / job.binWidth), nbins_(job.nbins),
          stride_(std::size_t(job.nbins) + 1), sums_(kCopies * stride_)
    {
    }

    static std::size_t bytes(std::uint32_t nbins)
    {
        return sizeof(RowScratch) + kCopies * (std::size_t(nbins) + 1) * sizeof(BinSums);
    }

    void prepareFor(std::uint64_t) {}

    void binRow(std::uint64_t i, std::uint64_t c0, std::uint64_t c1, std::size_t)
    {
        const PairCoordinates &a = ideal_, &b = modified_;
        const std::uint64_t n = c1 - c0;
        const std::uint32_t largest =
            pairChanges(a.x.data() + c0, a.y.data() + c0, a.z.data() + c0, b.x.data() + c0, b.y.data() + c0,
                        b.z.data() + c0, n, {a.x[i], a.y[i], a.z[i]}, {b.x[i], b.y[i], b.z[i]}, invWidth_, nbins_,
                        scratch_.index, scratch_.ideal, scratch_.change);
        if (largest >= nbins_)
            beyond_ = std::max(beyond_.value_or(0), largest);
        addInCopies(sums_.data(), kCopies, stride_, n, [&](BinSums* sums, std::uint64_t j) {
            BinSums& bin = sums[scratch_.index[j]];
            bin.ideal += scratch_.ideal[j];
            bin.change += scratch_.change[j];
        });
    }

    void addInto(DeltaSums& total) const
    {
        for (std::size_t copy = 0; copy < kCopies; ++copy) {
            for (std::uint32_t k = 0; k < nbins_; ++k) {
                total.ideal[k] += sums_[copy * stride_ + k].ideal;
                total.change[k] += sums_[copy * stride_ + k].change;
            }
        }
        if (beyond_)
            total.addBeyond(*beyond_);
    }

private:
    // Two copies, whatever the length of the grid: the sums, and with them
    // their rounding, stay those of every earlier run.
    static constexpr std::size_t kCopies = 2;

    const PairCoordinates& ideal_;
    const PairCoordinates& modified_;
    double invWidth_;
    std::uint32_t nbins_;
    std::size_t stride_;  // the bins of one copy and its sink
    std::vector<BinSums> sums_;
    std::optional<std::uint32_t> beyond_;
    RowScratch scratch_;
};

// The sums of every rank on every rank; the last bin needed beyond them is
// the largest any rank found.
void combineRanks(DeltaSums& sums, RankGroup& ranks)
{
    if (ranks.size() == 1)
        return;
    ranks.sumOverRanks(sums.ideal);
    ranks.sumOverRanks(sums.change);
    const std::uint64_t beyond = ranks.maxOverRanks(sums.beyond ? std::uint64_t(*sums.beyond) + 1 : 0);
    if (beyond > 0)
        sums.addBeyond(static_cast<std::uint32_t>(beyond - 1));
}

LoopEnd sumPairChanges(const DeltaJob& job, DeltaSums& sums, const PairProgressScale& scale, CalcHost& host)
{
    const std::uint64_t n = job.ideal.size();
    const PairBlock all[] = {{0, n, 0, n, true, 0}};
    RankGroup& ranks = host.ranks();
    const std::vector<PairBlock> share = rankShare(all, ranks.rank(), ranks.size());
    sums.ideal.assign(job.nbins, 0.0);
    sums.change.assign(job.nbins, 0.0);
    const LoopEnd end = runOnRanks(host, [&](CalcHost& frame) {
        return lanes::runLanes(
            std::span<const PairBlock>(share), DeltaLane::bytes(job.nbins),
            [&] { return std::make_unique<DeltaLane>(job); }, [&](const DeltaLane& lane) { lane.addInto(sums); }, scale,
            frame, 0);
    });
    if (end != LoopEnd::Finished)
        return end;
    combineRanks(sums, ranks);
    return end;
}

// The bins that hold pairs, at k·w or k/kLast.
bool fillResult(const DeltaJob& job, const DeltaSums& sums, StResPdh& result, CalcHost& host)
{
    std::vector<std::uint32_t> filled;
    for (std::uint32_t k = 0; k < job.nbins; ++k) {
        if (sums.ideal[k] != 0)
            filled.push_back(k);
    }
    if (!result.allocMem(filled.size(), 1, host))
        return false;
    const double kLast = filled.empty() ? 0.0 : filled.back();
    for (std::size_t c = 0; c < filled.size(); ++c) {
        const std::uint32_t k = filled[c];
        // k / kLast rather than k·(1/kLast): the last point is exactly 1.
        result.distances[c] = !job.normalised ? k * job.binWidth : k == 0 ? 0.0 : k / kLast;
        result.hist[0][c] = sums.change[k] / sums.ideal[k];
    }
    result.elemA = job.elemA;
    result.elemB = job.elemB;
    return true;
}

// The sums of the snapshot, the lanes and the result.
double deltaMemory(std::uint32_t nbins, std::uint64_t atoms)
{
    const std::size_t lane = DeltaLane::bytes(nbins);
    return static_cast<double>(lanes::laneCount(lane, SIZE_MAX) * lane) + 32.0 * nbins +
           48.0 * static_cast<double>(atoms);
}

}  // namespace

std::optional<DeltaJob> startDelta(const GrainModel& model, double binWidth, bool normalised, CalcHost& host)
{
    const NodeList &ideal = model.nodesIni, &modified = model.nodesMod;
    if (binWidth < 0 || std::isnan(binWidth)) {
        host.msgDlgErr(kBinWidthNotPositive);
        return std::nullopt;
    }
    if (ideal.size() < 2 || modified.size() < 2 || binWidth == 0) {
        host.msgDlgErr(kDeltaNoSize);
        return std::nullopt;
    }
    if (ideal.size() != modified.size()) {
        host.msgDlgErr("calcDelta: the ideal model has " + std::to_string(ideal.size()) +
                       " atoms and the modified one " + std::to_string(modified.size()) +
                       "; delta(r) pairs the same atoms of both.   STOP");
        return std::nullopt;
    }
    const double diameter = modelDiameter(ideal);
    const std::uint32_t nbins = pdhBinCount(diameter, binWidth);
    if (!binsFitInMemory(nbins, deltaMemory(nbins, ideal.size()), diameter, binWidth, host))
        return std::nullopt;
    DeltaJob job;
    job.ideal = PairCoordinates::of(ideal);
    job.modified = PairCoordinates::of(modified);
    job.elemA = ideal.front().elemIndex;
    job.elemB = ideal.back().elemIndex;
    job.binWidth = binWidth;
    job.nbins = nbins;
    job.normalised = normalised;
    job.monoatomic = !model.grainPrm.biatomic;
    host.log("  ");
    host.log("... Delta(r) CALCULATIONS ...");
    return job;
}

bool calcDelta(const DeltaJob& job, StResPdh& result, CalcHost& host)
{
    host.beginRun();
    result = StResPdh();
    result.binWidth = job.binWidth;
    result.monoatomic = job.monoatomic;
    result.oneBinMode = true;  // a pair belongs to the bin at or below its ideal distance
    result.atoms = static_cast<std::uint32_t>(job.ideal.size());
    const PairProgressScale scale = pairProgressScale(job.ideal.size());
    host.setProgressMax(scale.max);
    DeltaSums sums;
    LoopEnd end = guardedRun(host, [&] { return sumPairChanges(job, sums, scale, host); });
    if (end == LoopEnd::Finished && sums.beyond) {
        host.msgDlgErr("bin>=size, bin=" + std::to_string(*sums.beyond) + ", size=" + std::to_string(job.nbins));
        end = LoopEnd::Cancelled;
    }
    if (!concludeRun(end, host, [&] { result.clearData(); }))
        return false;
    return fillResult(job, sums, result, host);
}

}  // namespace grainex
