#pragma once
// The input fields of the calculation panel, as typed, read into the settings
// of the histogram, the pattern and G(r). A text that is not a number shows the
// number parser's conversion error and gives no settings; the ranges are
// checked later by each calculation's start step.
#include <optional>
#include <string>
#include <string_view>

#include "app/workbench.h"
#include "common/calc_host.h"

namespace grainex {

// The number typed into a field, or the conversion error and nothing.
std::optional<double> numberFromField(std::string_view text, CalcHost& host);

std::optional<PdhSettings> pdhSettingsFromFields(const std::string& binWidth, bool oneBinMode, CalcHost& host);

struct PatternFields {
    std::string lambda, anode;
    std::string start, stop, step;  // 2θ, degrees
    bool sWithSf = false;
    bool extrapolate = false;
    bool tds = false;
    std::string ampA, ampB;  // an empty ampB damps with ampA alone
};
std::optional<PatternSettings> patternSettingsFromFields(const PatternFields& fields, CalcHost& host);

// The diffraction parameters that descriptions of the results show: those
// of the pattern in hand, else the radiation the panel holds now, its anode
// and its wavelength (0 while the field holds no number).
StDiffPrm describedDiffPrm(const StDiffPattern& pattern, const PatternFields& fields);

struct GrFields {
    std::string start, stop, step;  // r, Å
    bool lorch = true;
};
std::optional<GrSettings> grSettingsFromFields(const GrFields& fields, CalcHost& host);

}  // namespace grainex
