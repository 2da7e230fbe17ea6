#pragma once
// Modification of atom positions: the ideal grain (nodesIni) becomes a
// modified grain either by a radial strain profile or by random thermal
// vibrations (model/vibration.h). Both compute a fresh list from the ideal
// grain and change nothing of the model; the caller commits the result ("OK"
// of the dialog) or drops it ("Cancel"), so that a cancelled dialog leaves
// the model, its maxDist included, as it was.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/calc_host.h"
#include "model/grain_model.h"
#include "model/shells_table.h"

namespace grainex {

struct ModifyResult {
    NodeList nodes;  // the modified grain, atom for atom as the ideal one
    double radiusMod = 0, lattPrmMod = 0, relChange = 0;
    double maxDist = 0;               // 2·√(largest x² + y² + z²) of the modified grain
    bool thermVib = false;            // made by thermal vibrations
    std::optional<ShellList> shells;  // the strain profile it was made with
    StVibPrm vibPrm;                  // the vibration settings the model then carries
    std::vector<std::string> memo;    // the dialog's memo lines; the batch tool logs them
};

// Why the model cannot be modified: there is none, or it is a cube.
std::optional<std::string> modifyRefusal(const GrainModel& model);

// Where the sublattice half of the list begins: half of the list for a
// zinc-blende grain (of an even count) and for an hcp grain built with the
// sublattice; the list's size when there are no halves (an hcp grain
// without the sublattice, every other structure).
std::size_t sublatticeStart(const GrainModel& model);

// The strain profile applied to the ideal grain ("Modify"). Each atom
// moves radially from r to F(r) (funcGeneric0), the centre atom (r < 1e-05)
// stays; in a cylinder the radius is the distance from the axis, √(x² + y²),
// and z is kept. A sublattice atom moves with its lattice atom: it keeps the
// offset the build gave it (a/4 along each axis in zinc blende, u·c along z
// in hcp), and the r of its lattice atom. R′ = F(R), a′ = a·R′/R and the
// relative change of a are reported. Refused, with an error box, without a
// model, for a cube, for an empty profile or for one whose positions are not
// finite ("Error. Check shells settings").
std::optional<ModifyResult> strainGrain(const GrainModel& model, const ShellList& shells, CalcHost& host);
// The table converted (updateSections) and applied; a table that does not
// convert is refused with the conversion error of a text that is not a
// number, else "Error. Check shells settings". The memo begins with the list
// of shells.
std::optional<ModifyResult> modifyBySections(const GrainModel& model, const ShellTable& table, CalcHost& host);

// "OK": the modified list becomes the current model, with its parameters
// (modified, thermVib, radiusMod, lattPrmMod, relChange, maxDist), its
// profile and its vibration settings.
void commitModify(GrainModel& model, ModifyResult&& result);

// The memo lines of a memo text whose lines end in CR LF.
std::vector<std::string> memoLines(const std::string& text);

}  // namespace grainex
