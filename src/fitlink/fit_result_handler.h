#pragma once
// What follows the transfer of a fit: the log lines of its end and of its
// results, and the results themselves.
#include <optional>
#include <string_view>

#include "common/calc_host.h"
#include "fitlink/fit_link.h"
#include "fitting/fit_results.h"

namespace grainex {

// After a transfer that ended (outcome.handlerRuns()): " stop fitting" and
// the stop time; then, for a complete text, the results' log lines and, for
// code 0, the results text. The results parsed from the text (any code);
// nothing when the transfer failed or the text is malformed, which counts
// as a failed fit (its reason goes to the log).
std::optional<FitResults> handleFitResults(const FitLinkOutcome& outcome, const FitShape& shape,
                                           std::string_view experimentFile, bool ignoreErrors, CalcHost& host);

}  // namespace grainex
