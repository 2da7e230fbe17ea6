#include "fitlink/fit_result_handler.h"

#include <string>

namespace grainex {

std::optional<FitResults> handleFitResults(const FitLinkOutcome& outcome, const FitShape& shape,
                                           std::string_view experimentFile, bool ignoreErrors, CalcHost& host)
{
    host.log(" stop fitting");
    host.log(outcome.stopTime);
    if (outcome.end != FitLinkEnd::results)
        return std::nullopt;
    FitResults results;
    std::string error;
    if (!parsePipeResults(outcome.received, shape, results, error)) {
        host.log(error);
        return std::nullopt;
    }
    for (const std::string& line : resultLogLines(results, experimentFile, ignoreErrors))
        host.log(line);
    if (results.code == 0)
        host.log(resultsText(results));
    return results;
}

}  // namespace grainex
