#include "histogram/pdh.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/calc_run.h"
#include "common/memory_budget.h"
#include "common/number_text.h"

namespace grainex {
namespace {

constexpr const char* kNoModel = "You must create a model to run PDH calculations";

std::size_t histogramCount(bool monoatomic)
{
    return monoatomic ? 1 : 3;
}

// The grid, the histograms, the lanes of the pair loops and the snapshot.
double pdhMemoryEstimate(const PdhJob& job)
{
    const double arrays = 8.0 * job.nbins * static_cast<double>(1 + histogramCount(job.monoatomic));
    const PairBinning binning{job.binWidth, job.oneBinMode, job.nbins};
    return arrays + static_cast<double>(binPairsMemory(histogramCount(job.monoatomic), binning)) + 24.0 * job.atoms;
}

// The parameters of a fresh result and its zeroed arrays; the grid by
// repeated addition of w, as every histogram file has it.
bool allocResult(const PdhJob& job, StResPdh& result, CalcHost& host)
{
    result = StResPdh();
    result.binWidth = job.binWidth;
    result.monoatomic = job.monoatomic;
    result.oneBinMode = job.oneBinMode;
    result.kind = 0;
    result.atoms = job.atoms;
    result.atomsA = job.atomsA;
    if (!result.allocMem(job.nbins, histogramCount(job.monoatomic), host))
        return false;
    double r = 0;
    for (std::uint32_t k = 0; k < job.nbins; ++k, r += job.binWidth)
        result.distances[k] = r;
    return true;
}

// The common frame of both runs: arrays, progress scale, the pair loops over
// the given blocks, and the ending of a stopped or failed run.
bool runPdh(const PdhJob& job, const std::vector<PairBlock>& blocks, StResPdh& result, CalcHost& host)
{
    host.beginRun();
    if (!allocResult(job, result, host))
        return false;
    const PairProgressScale scale = pairProgressScale(job.coords.size());
    host.setProgressMax(scale.max);
    std::vector<double*> targets;
    for (auto& h : result.hist)
        targets.push_back(h.data());
    const LoopEnd end = guardedRun(host, [&] {
        return binPairs(job.coords, blocks, {job.binWidth, job.oneBinMode, job.nbins}, targets, scale, host);
    });
    if (!concludeRun(end, host, [&] { result.clearData(); }))
        return false;
    result.elemA = job.elemA;
    if (!job.monoatomic)
        result.elemB = job.elemB;
    return true;
}

}  // namespace

std::uint32_t pdhBinCount(double maxDist, double binWidth)
{
    const double n = std::floor(maxDist / binWidth + 2.0);
    if (!(n >= 0) || n > static_cast<double>(UINT32_MAX))
        return 0;
    return static_cast<std::uint32_t>(n);
}

std::optional<PdhJob> startPdh(const GrainModel& model, double binWidth, bool oneBinMode, CalcHost& host)
{
    const NodeList& nodes = model.currNodes();
    if (binWidth == 0 || nodes.empty()) {
        host.msgDlgErr(kNoModel);
        return std::nullopt;
    }
    if (!(binWidth > 0)) {
        host.msgDlgErr("bin width should be greater than 0");
        return std::nullopt;
    }
    PdhJob job;
    job.binWidth = binWidth;
    job.oneBinMode = oneBinMode;
    job.monoatomic = !model.grainPrm.biatomic;
    job.atoms = static_cast<std::uint32_t>(nodes.size());
    job.atomsA = static_cast<std::uint32_t>(std::min<std::uint64_t>(model.grainPrm.numOfAtomsA, nodes.size()));
    job.nbins = pdhBinCount(model.grainPrm.maxDist, binWidth);
    // The pair loops index bins with 32-bit signed integers.
    const bool countable = job.nbins != 0 && job.nbins <= static_cast<std::uint32_t>(INT32_MAX);
    if (!countable || !fitsInMemory(pdhMemoryEstimate(job))) {
        host.log("a bin width of " + num6(binWidth) + " A needs " +
                 num6(std::floor(model.grainPrm.maxDist / binWidth + 2.0)) +
                 " bins: more than memory holds; choose a wider bin");
        host.msgDlgErr(kAllocFailureMessage);
        return std::nullopt;
    }
    job.coords = PairCoordinates::of(nodes);
    job.elemA = nodes.front().elemIndex;
    job.elemB = nodes.back().elemIndex;
    host.log(" at num: " + std::to_string(nodes.size()));
    host.log("  ");
    host.log("... PDH CALCULATIONS ...");
    return job;
}

bool calcPdh(const PdhJob& job, StResPdh& result, CalcHost& host)
{
    return job.monoatomic ? calcPdhMono(job, result, host) : calcPdhBi(job, result, host);
}

bool calcPdhMono(const PdhJob& job, StResPdh& result, CalcHost& host)
{
    const std::uint64_t n = job.coords.size();
    return runPdh(job, {{0, n, 0, n, true, 0}}, result, host);
}

bool calcPdhBi(const PdhJob& job, StResPdh& result, CalcHost& host)
{
    const std::uint64_t n = job.coords.size();
    const std::uint64_t nA = job.atomsA;
    const std::vector<PairBlock> blocks = {
        {0, nA, 0, nA, true, 0},   // A–A
        {0, nA, nA, n, false, 1},  // A–B
        {nA, n, nA, n, true, 2},   // B–B
    };
    return runPdh(job, blocks, result, host);
}

}  // namespace grainex
