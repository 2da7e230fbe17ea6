#pragma once
// The radial distribution histogram (RDH): the distances from one centre atom
// to every other atom, so that each coordination shell around the centre
// shows as a peak. A monoatomic model has one histogram around the atom at the
// origin; a biatomic one four: from the centre of kind A to the atoms of kind
// A ("Rii") and B ("Rij"), from the centre of kind B to the atoms of kind B
// ("Rjj") and A ("Rji"). The result is the main histogram result, of kind 1.
//
// The run's steps are those of the PDH: startRdh checks the inputs, finds
// the centres and takes a snapshot; calcRdh fills a fresh result; the caller
// commits it.
#include <cstdint>
#include <optional>

#include "common/calc_host.h"
#include "histogram/pdh.h"
#include "histogram/res_pdh.h"
#include "model/grain_model.h"

namespace grainex {

inline constexpr const char* kRdhNoBins = "ERROR. pdhPrmMono.maxDist equal 0";
inline constexpr const char* kRdhNoCentre = "ERROR. No atom at (0,0,0). STOP";
inline constexpr const char* kRdhNoKinds = "ERROR. The biatomic RDH needs atoms of both kinds. STOP";

struct RdhJob {
    PdhJob pairs;               // atoms (kind A first), bins and elements; atomsA splits the kinds
    std::uint64_t centreA = 0;  // the centre (monoatomic), or the centre of kind A
    std::uint64_t centreB = 0;  // biatomic: the centre of kind B
};

// The start step. Bins: floor(D/2w + 2) around the atom at the origin of a
// monoatomic model, floor(D/w + 2) for a biatomic one, D the model's maxDist.
// The monoatomic centre is the first atom whose r is exactly 0. The biatomic
// centres are the model's grain-centre atom and its partner atomsA places
// further, unless alwaysSearchCenter is set or the model knows no centre:
// then each kind's centre is its last atom nearer to the origin than that
// kind's centroid (the first atom of the kind when none is; for kind B, the
// partner of the A centre). Refusals leave every result as it was: a bin
// width that is not positive, no centre, a biatomic model without
// atoms of both kinds, histograms that memory cannot hold. A bin width of 0
// gives no bins: "ERROR. pdhPrmMono.maxDist equal 0".
std::optional<RdhJob> startRdh(const GrainModel& model, double binWidth, bool oneBinMode, bool alwaysSearchCenter,
                               CalcHost& host);

// The run: calcPdhMonoSF or calcPdhBiSF by the job's monoatomic flag. Fills
// result afresh; true when it finished, false (result empty) after STOP.
bool calcRdh(const RdhJob& job, StResPdh& result, CalcHost& host);
// N − 1 distances from the centre; the centre itself is left out.
bool calcPdhMonoSF(const RdhJob& job, StResPdh& result, CalcHost& host);
// 2N distances, the centres' own included; then the first two bins of every
// histogram are emptied, which removes the centres' zero distances.
bool calcPdhBiSF(const RdhJob& job, StResPdh& result, CalcHost& host);

// The gauge of a run of that many distances: the maximum stays below 2^31.
PairProgressScale rdhProgressScale(std::uint64_t distances);

}  // namespace grainex
