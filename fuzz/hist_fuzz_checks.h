#pragma once
// What the histogram readers' fuzz targets check after each input: the
// current result handed to a reader is as it was, and a load that succeeded
// holds a whole result.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/calc_host.h"
#include "histogram/hist_files.h"

namespace grainex::fuzz {

class SilentHost : public CalcHost {
public:
    void log(const std::string&) override {}
    void msgDlgErr(const std::string&) override {}
    void warningTone(int, int) override {}
};

// A present biatomic result with values of its own.
inline StResPdh currentResult()
{
    SilentHost host;
    StResPdh pdh;
    pdh.allocMem(4, 3, host);
    for (std::size_t k = 0; k < 4; ++k) {
        pdh.distances[k] = 0.25 * static_cast<double>(k);
        for (std::size_t h = 0; h < 3; ++h)
            pdh.hist[h][k] = static_cast<double>(k + h);
    }
    pdh.binWidth = 0.25;
    pdh.elemA = 2;
    pdh.elemB = 3;
    pdh.atoms = 10;
    pdh.atomsA = 5;
    pdh.kind = 1;
    pdh.fileName = "current.his";
    return pdh;
}

inline bool sameResult(const StResPdh& a, const StResPdh& b)
{
    const auto sameArray = [](const StDataGeneric<double>& x, const StDataGeneric<double>& y) {
        return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin());
    };
    if (a.hist.size() != b.hist.size() || !sameArray(a.distances, b.distances))
        return false;
    for (std::size_t h = 0; h < a.hist.size(); ++h)
        if (!sameArray(a.hist[h], b.hist[h]))
            return false;
    return a.elemA == b.elemA && a.elemB == b.elemB && a.atoms == b.atoms && a.atomsA == b.atomsA &&
           a.binWidth == b.binWidth && a.monoatomic == b.monoatomic && a.oneBinMode == b.oneBinMode &&
           a.kind == b.kind && a.fileName == b.fileName;
}

// A loaded result has one, three or four histograms as long as its grid, and
// only finite numbers.
inline bool wholeResult(const StResPdh& pdh)
{
    const std::size_t n = pdh.nbins(), nhist = pdh.hist.size();
    if (n == 0 || (nhist != 1 && nhist != 3 && nhist != 4) || !std::isfinite(pdh.binWidth))
        return false;
    const auto finite = [n](const StDataGeneric<double>& values) {
        return values.size() == n &&
               std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    };
    return finite(pdh.distances) && std::all_of(pdh.hist.begin(), pdh.hist.end(), finite);
}

inline void check(const std::optional<HistLoad>& load, const StResPdh& current, const StResPdh& before)
{
    if (!sameResult(current, before) || (load && !wholeResult(load->result)))
        std::abort();
}

}  // namespace grainex::fuzz
