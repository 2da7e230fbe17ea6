#include "fitting/fit_description.h"

#include "common/number_text.h"
#include "fitting/crlf_text.h"

namespace grainex {
std::string fitParameterText(const FitDescription& fit, bool fitDrawn, bool sessionWriting)
{
    std::string text;
    addLine(text, "starting parameters:");
    if (!fitDrawn && !sessionWriting) {
        addLine(text, "* preview");
        return text;
    }
    addLine(text, "* fitting:");
    addLine(text, " iter: " + fit.maxIter);
    addLine(text, "  eps: " + fit.epsAbs);
    addLine(text, "  rel: " + fit.epsRel);
    addLine(text, "  cov: " + fit.maxConv);
    addLine(text, "  jacobian: numerical");
    const FitBaselineDescription& baseline = fit.baseline;
    addLine(text, "* baseline: " + baseline.name);
    addLine(text, "  a: " + baseline.a + " fittable: " + std::to_string(baseline.fittableBits & 1u));
    addLine(text, "  b: " + baseline.b + " fittable: " + std::to_string(baseline.fittableBits & 2u));
    addLine(text, "  c: " + baseline.c);
    addLine(text, "* peak: " + fit.peakShape);
    addLine(text, "  number: " + std::to_string(fit.functionCount));
    addLine(text, "* start values:");
    for (std::size_t k = 0; k < fit.startValues.size(); ++k) {
        const ParamField& field = fit.startValues[k];
        addLine(text, std::string(" ") + paramLetter(static_cast<int>(k)) + ": " + field.text +
                          "  flags: " + (field.fittable ? "1" : "0") + ", " + (field.coupled ? "1" : "0"));
    }
    addLine(text, "* limits:");
    addLine(text, "  min: " + num6(fit.from));
    addLine(text, "  max: " + num6(fit.to));
    if (fitDrawn) {
        addLine(text, "* results:");
        addLine(text, "  info: " + fit.resultsText);
    }
    return text;
}

}  // namespace grainex
