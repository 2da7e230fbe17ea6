#pragma once
// The histogram result: the grid r_k = k·w and one histogram (monoatomic) or
// three partial histograms A–A, A–B, B–B (biatomic).
#include <cstdint>
#include <string>
#include <vector>

#include "common/data_generic.h"

namespace grainex {

struct StResPdh {
    StDataGeneric<double> distances;
    std::vector<StDataGeneric<double>> hist;
    std::int32_t elemA = -1;  // element table rows; negative = undefined
    std::int32_t elemB = -1;
    std::uint32_t atoms = 0;   // atoms of the model the histogram belongs to
    std::uint32_t atomsA = 0;  // atoms of kind A (biatomic)
    double binWidth = 0;
    bool monoatomic = false;
    bool oneBinMode = false;
    std::uint32_t kind = 0;  // 0 pair distance histogram, 1 radial distribution histogram
    std::string fileName;    // file it was last loaded from

    // nbins grid points (filled by the caller) and nhist zeroed histograms.
    bool allocMem(std::size_t nbins, std::size_t nhist, CalcHost& host);
    // Releases the grid and every histogram; parameters stay.
    void clearData();
    // The parameters without the grid, the histograms and the file name.
    StResPdh parameters() const;
    std::size_t nbins() const { return distances.size(); }
    bool present() const { return nbins() != 0; }
};

}  // namespace grainex
