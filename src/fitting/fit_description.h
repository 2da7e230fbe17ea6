#pragma once
// What a fit or a preview ran with, as its record keeps it, and the parameter
// text that the memo of its diagrams and the session log show.
#include <cstddef>
#include <string>
#include <vector>

#include "fitting/fit_config_write.h"

namespace grainex {

// The baseline a fit ran with, as its parameter text shows it.
struct FitBaselineDescription {
    std::string name;  // empty: no baseline
    std::string a, b, c;
    unsigned fittableBits = 0;  // bit 0: a is fitted, bit 1: b is fitted
};

// What a fit or a preview ran with, as its record holds it (the fit's own
// settings, never the window's controls changed since).
struct FitDescription {
    std::string maxIter, epsAbs, epsRel, maxConv;
    FitBaselineDescription baseline;
    std::string peakShape;  // the peak-shape text
    std::size_t functionCount = 0;
    std::vector<ParamField> startValues;  // by parameter letter
    double from = 0.0;
    double to = 0.0;
    std::string resultsText;  // "num. of iterations: …", once the fit has ended
};

// The parameter text of a fit's diagrams and its session block, lines ending
// in CR LF: "starting parameters:" and, for a preview (neither flag), only
// "* preview"; else the solver, the baseline, the peaks, the start values
// and the limits, and the results when the fit is drawn.
std::string fitParameterText(const FitDescription& fit, bool fitDrawn, bool sessionWriting);

}  // namespace grainex
