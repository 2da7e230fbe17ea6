#include "histogram/res_pdh.h"

#include "common/memory_budget.h"

namespace grainex {
namespace {

void logHistogramNeed(std::size_t nbins, std::size_t nhist, CalcHost& host)
{
    if (nbins == 0)
        return;
    const double bytes = static_cast<double>(nbins) * static_cast<double>(nhist + 1) * sizeof(double);
    host.log(memoryNeedText("a histogram result of " + groupedCount(nbins) + " bins (" + std::to_string(nhist) +
                                " histograms and the distances)",
                            bytes));
}

}  // namespace

bool StResPdh::allocMem(std::size_t nbins, std::size_t nhist, CalcHost& host)
{
    if (!distances.allocMem(nbins, 0.0, host)) {
        hist.clear();
        logHistogramNeed(nbins, nhist, host);
        return false;
    }
    hist.resize(nhist);
    for (auto& h : hist) {
        if (!h.allocMem(nbins, 0.0, host)) {
            clearData();
            logHistogramNeed(nbins, nhist, host);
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
