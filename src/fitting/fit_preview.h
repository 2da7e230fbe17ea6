#pragma once
// The preview: the functions of the start values, without the engine — one
// peak of the active shape per distance of the range from ≤ r < to (no
// margin, unlike the fit's peak window) and the baseline of its page.
#include <array>
#include <string>

#include "fitting/fit_params.h"
#include "fitting/start_values.h"

namespace grainex {

inline constexpr const char* kPreviewWithoutPeaks = "ERROR: pdh/rdh buffer is empty. Preview is impossible";

// The start values the preview reads from the active page: on the
// Poly*Gauss page a, b, c, f and h … n (g stays 0), on the Gauss page a, b,
// c and f; the others 0. False, with the message, for a text that is not a
// number.
bool previewStartValues(const FitConfigInput& input, std::array<double, kMaxFitParams>& values, std::string& message);

struct Preview {
    FunctionList functions;  // the peaks in table order, then the baseline
    FitRunRecord record;     // its window is the preview's peaks
};

// False, with the message and preview left as it was, for an empty peak
// table, a range or field that is not a number.
bool makePreview(const FitConfigInput& input, std::string modelDescription, Preview& preview, std::string& message);

}  // namespace grainex
