#pragma once
// δ(r): how a modified (relaxed, strained or vibrating) model differs from its
// ideal one. Every atom pair is binned by its ideal distance dI; per bin the
// run sums dI and the change dM − dI of the pair's distance in the modified
// model, and reports the relative change of the mean pair distance,
// δ = Σ(dM − dI) / Σ dI = ⟨dM⟩/⟨dI⟩ − 1, at the bin's lower edge k·w (or
// k/kLast, "normalised", with kLast the last bin that holds a pair). Summing
// the changes rather than dM keeps small strains exact: an unmodified model
// gives exactly 0.
//
// The run's steps are those of the PDH: startDelta checks the two lists and
// takes a snapshot; calcDelta fills a fresh result on all cores; the caller
// commits it. The δ(r) result is a histogram result of its own with one
// histogram.
#include <cstdint>
#include <optional>

#include "common/calc_host.h"
#include "histogram/pair_loops.h"
#include "histogram/res_pdh.h"
#include "model/grain_model.h"

namespace grainex {

inline constexpr const char* kDeltaNoSize = "calcDelta :  size == 0.   STOP";

struct DeltaJob {
    PairCoordinates ideal, modified;      // the same atoms in the same order
    std::int32_t elemA = -1, elemB = -1;  // elements of the first and the last ideal atom
    double binWidth = 0;
    std::uint32_t nbins = 0;  // bins of the ideal distances
    bool normalised = false;
    bool monoatomic = true;
};

// The start step, on the model's ideal list (nodesIni) and its modified list
// (nodesMod). The bins cover every ideal distance: floor(D/w + 2) with D the
// ideal grain's diameter. Refusals leave every result as it was: a negative
// bin width, lists of fewer than two atoms or a bin width of 0 ("calcDelta :
// size == 0.   STOP"), lists of different lengths, sums that memory cannot
// hold.
std::optional<DeltaJob> startDelta(const GrainModel& model, double binWidth, bool normalised, CalcHost& host);

// The run. The result holds the bins whose ideal distances sum to more than
// 0, in increasing order. True when it finished; STOP, or an ideal distance
// beyond the last bin ("bin>=size, bin=k, size=n"), ends it with "calculations
// terminated" and an empty result.
bool calcDelta(const DeltaJob& job, StResPdh& result, CalcHost& host);

}  // namespace grainex
