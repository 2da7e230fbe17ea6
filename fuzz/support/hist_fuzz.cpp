#include "support/hist_fuzz.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "histogram/hist_files.h"
#include "support/fuzz_checks.h"

namespace grainex::fuzz {
namespace {

// The result in place when the file is opened: a biatomic histogram.
StResPdh currentResult()
{
    QuietHost host;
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

bool sameArray(const StDataGeneric<double>& a, const StDataGeneric<double>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

bool sameResult(const StResPdh& a, const StResPdh& b)
{
    return sameArray(a.distances, b.distances) &&
           std::equal(a.hist.begin(), a.hist.end(), b.hist.begin(), b.hist.end(), sameArray) && a.elemA == b.elemA &&
           a.elemB == b.elemB && a.atoms == b.atoms && a.atomsA == b.atomsA && a.binWidth == b.binWidth &&
           a.monoatomic == b.monoatomic && a.oneBinMode == b.oneBinMode && a.kind == b.kind && a.fileName == b.fileName;
}

// One, three or four histograms as long as the grid, and finite numbers only.
void checkLoaded(const StResPdh& pdh)
{
    const std::size_t n = pdh.nbins(), nhist = pdh.hist.size();
    require(n != 0, "a load without bins");
    require(nhist == 1 || nhist == 3 || nhist == 4, "a load with a wrong number of histograms");
    require(std::isfinite(pdh.binWidth), "a bin width not finite");
    const auto finite = [n](const StDataGeneric<double>& values) {
        return values.size() == n &&
               std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    };
    require(finite(pdh.distances) && std::all_of(pdh.hist.begin(), pdh.hist.end(), finite),
            "a histogram of another length, or a number not finite");
}

template <typename Read> int readChecked(Read read)
{
    static const StResPdh before = currentResult();
    const StResPdh current = currentResult();
    QuietHost host;
    const std::optional<HistLoad> load = read(current, host);
    require(sameResult(current, before), "the current result changed");
    if (load)
        checkLoaded(load->result);
    return 0;
}

}  // namespace

int readHistTextChecked(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<std::string> elements = {"Cu", "Zn", "S"};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    return readChecked([&](const StResPdh& current, CalcHost& host) {
        return readHistText(text, "fuzz.his", current, elements, host);
    });
}

int readHistBinaryChecked(const std::uint8_t* data, std::size_t size)
{
    return readChecked([&](const StResPdh& current, CalcHost& host) {
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        return readHistBinary(in, "fuzz.bhs", current, host);
    });
}

}  // namespace grainex::fuzz
