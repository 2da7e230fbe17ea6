#include "model/grain_model.h"

namespace grainex {

std::string modelRecordsText(const StGrainPrm& grain, const StHcpPrm& hcp, const ShellList& shells, const StVibPrm& vib)
{
    constexpr const char* eol = "\r\n";
    return grainPrmText(grain) + eol + hcpPrmText(hcp) + eol + shellsText(shells) + eol + vibPrmText(vib) + eol;
}

}  // namespace grainex
