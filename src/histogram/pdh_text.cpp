#include "histogram/pdh_text.h"

#include <string>
#include <vector>

#include "common/text_table.h"

namespace grainex {
namespace {

void writeHeader(std::ostream& out, const StResPdh& pdh, const std::string& nameA, const std::string& nameB)
{
    writeHeaderLine(out, "pair distance histogram");
    writeHeaderLine(out, "bin width: " + tableNumber(pdh.binWidth));
    writeHeaderLine(out, "atoms: " + std::to_string(pdh.atoms));
    writeHeaderLine(out, std::string("mode: ") + (pdh.oneBinMode ? "one-bin" : "two-bin"));
    if (pdh.monoatomic) {
        writeHeaderLine(out, "elements: A=" + nameA);
        writeHeaderLine(out, "histograms: AA");
    } else {
        writeHeaderLine(out, "atoms A: " + std::to_string(pdh.atomsA) +
                                 ", atoms B: " + std::to_string(pdh.atoms - pdh.atomsA));
        writeHeaderLine(out, "elements: A=" + nameA + " B=" + nameB);
        writeHeaderLine(out, "histograms: AA AB BB");
    }
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const StResPdh& pdh)
{
    const auto precision = out.precision(9);
    out << "** PDH calculation parameters:\r\n";
    if (!pdh.fileName.empty())
        out << "data from file: " << pdh.fileName << "\r\n";
    out << "atoms: " << pdh.atoms << "\r\n";
    out << "bin width: " << pdh.binWidth << "\r\n";
    out << "monoatomic: " << (pdh.monoatomic ? 1 : 0) << "\r\n";
    out << "bin mode: " << (pdh.oneBinMode ? 1 : 0);
    out.precision(precision);
    return out;
}

void writePdhText(std::ostream& out, const StResPdh& pdh, const std::string& nameA, const std::string& nameB)
{
    writeHeader(out, pdh, nameA, nameB);
    std::vector<double> row(1 + pdh.hist.size());
    for (std::size_t k = 0; k < pdh.nbins(); ++k) {
        row[0] = pdh.distances[k];
        for (std::size_t h = 0; h < pdh.hist.size(); ++h)
            row[1 + h] = pdh.hist[h][k];
        writeNumberLine(out, row);
    }
}

}  // namespace grainex
