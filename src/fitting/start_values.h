#pragma once
// The commands that fill the fitting window's start values: "Reset" of the
// peak parameters and of the data range, and "From curr. fit" for the peaks
// and the baseline (also run after a fit when "update starting parameters
// after fitting" is checked).
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fitting/fit_config_write.h"
#include "fitting/fit_results.h"

namespace grainex {

using PageFields = std::array<ParamField, kMaxFitParams>;

// The two peak pages' fields by letter (FitConfigInput holds the same).
struct PeakPageFields {
    PageFields polyGauss;
    PageFields gauss;
    bool operator==(const PeakPageFields&) const = default;
};

// What the defaults are sized by: the grain radius and the model's largest
// distance (0 without a model), and the peak table's distances.
struct ResetModel {
    double grainRadius = 0;
    double largestDistance = 0;
    std::span<const double> tableR;
};

inline constexpr const char* kNoResetSize =
    "Start values need a grain radius: build a model or load a PDH/RDH file first";

// The radius the defaults use: the grain radius, or, without a model, half
// the peak table's largest distance. False when neither is positive.
bool resetRadius(const ResetModel& model, double& radius);

// "Reset" of the peak parameters for the active page: the Gauss page's a/aₒ
// "1" and width "0.0625" always, then the defaults of the active page (the
// Poly*Gauss polynomial g = 250/R², h = −1500/R³, p2 = 15.625/R⁵, D/2 = R in
// scientific notation with 5 significant digits; the Gauss page's j half the
// model's largest distance, or without a model half the table's). False, with
// the message and the fields kept, when there is no size to reset by.
bool resetPeakFields(PeakPage active, const ResetModel& model, PeakPageFields& fields, std::string& message);

// "Reset" of the data constraints: from "0", to 2·R.
bool resetDataRange(const ResetModel& model, std::string& from, std::string& to, std::string& message);

using FunctionList = std::vector<std::unique_ptr<clFunction>>;

// "From curr. fit" of the peak parameters: the first result function's
// values into the fields of the page the fit ran on (Poly*Gauss: a, b, c and
// f … n; Gauss: a, b, c, f) in the shortest text that reads back the same.
// False, with the message and the fields kept, when the fit left no peak.
bool peaksFromFit(const FunctionList& results, const FitShape& fit, PeakPageFields& fields, std::string& message);

// The fitted baseline (the last result function of a fit with a baseline)
// into its page: the sphere's slope factor and D/2, Poly 7's slope factor.
// False, with the message and the fields kept, when the fit had no baseline.
bool baselineFromFit(const FunctionList& results, const FitShape& fit, SphereBaselineFields& sphere,
                     Poly7BaselineFields& poly7, std::string& message);

// After a fit with "update starting parameters after fitting": both of the
// above; false, with the message, when either had nothing to take.
bool updateStartValues(const FunctionList& results, const FitShape& fit, PeakPageFields& fields,
                       SphereBaselineFields& sphere, Poly7BaselineFields& poly7, std::string& message);

}  // namespace grainex
