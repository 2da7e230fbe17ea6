#pragma once
// The pair distance histogram of a grain model: every unordered atom pair's
// distance on the grid r_k = k·w; three partial histograms (A–A, A–B, B–B) for
// a biatomic model whose atoms of kind A come first.
//
// A run has three steps: startPdh checks the inputs and takes a snapshot of
// the model (caller's thread); calcPdh fills a fresh result from that snapshot
// (any thread); the caller then commits the fresh result in place of the
// current one. The model may change while the run works.
#include <cstdint>
#include <optional>

#include "common/calc_host.h"
#include "histogram/pair_loops.h"
#include "histogram/res_pdh.h"
#include "model/grain_model.h"

namespace grainex {

struct PdhJob {
    PairCoordinates coords;               // the atoms, kind A first
    std::int32_t elemA = -1, elemB = -1;  // elements of the first and of the last atom
    std::uint32_t atoms = 0, atomsA = 0;
    double binWidth = 0;
    std::uint32_t nbins = 0;
    bool monoatomic = true;
    bool oneBinMode = true;
};

// floor(maxDist / w + 2): every distance ≤ maxDist then has both of its two-bin
// grid points in the histogram. 0 when the quotient is not a usable count.
std::uint32_t pdhBinCount(double maxDist, double binWidth);

// The start step: refuses a bin width that is not positive, a missing model
// and a histogram that does not fit in memory, each with its message; logs the
// start and returns the run's snapshot. Nothing else changes.
std::optional<PdhJob> startPdh(const GrainModel& model, double binWidth, bool oneBinMode, CalcHost& host);

// The run: calcPdhMono or calcPdhBi by the job's monoatomic flag. Fills
// result afresh; true when it finished, false (result empty) when STOP or a
// failure ended it.
bool calcPdh(const PdhJob& job, StResPdh& result, CalcHost& host);
bool calcPdhMono(const PdhJob& job, StResPdh& result, CalcHost& host);
bool calcPdhBi(const PdhJob& job, StResPdh& result, CalcHost& host);

}  // namespace grainex
