#include "histogram/res_pdh.h"

namespace grainex {

bool StResPdh::allocMem(std::size_t nbins, std::size_t nhist, CalcHost& host)
{
    if (!distances.allocMem(nbins, 0.0, host)) {
        hist.clear();
        return false;
    }
    hist.resize(nhist);
    for (auto& h : hist) {
        if (!h.allocMem(nbins, 0.0, host)) {
            clearData();
            return false;
        }
    }
    return true;
}

StResPdh StResPdh::parameters() const
{
    StResPdh copy;
    copy.elemA = elemA;
    copy.elemB = elemB;
    copy.atoms = atoms;
    copy.atomsA = atomsA;
    copy.binWidth = binWidth;
    copy.monoatomic = monoatomic;
    copy.oneBinMode = oneBinMode;
    copy.kind = kind;
    return copy;
}

void StResPdh::clearData()
{
    distances.release();
    hist.clear();
}

}  // namespace grainex
