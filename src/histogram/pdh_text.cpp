/*
 * Prints a histogram result's parameters as text, naming the source file only when there is one,
 * and restores the stream's former precision before it returns.
 */
#include "histogram/pdh_text.h"

namespace grainex {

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

}  // namespace grainex
