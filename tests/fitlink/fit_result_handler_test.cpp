// The result handler after a transfer: which log lines follow each kind of
// end, and which results it gives.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fitlink/fit_result_handler.h"
#include "support/recording_host.h"

namespace grainex {
namespace {

using Lines = std::vector<std::string>;

const FitShape kGaussSphere{PeakPage::gauss, PeakShape::gaussian, BaselinePage::sphere};
const std::string kEnd("STOP\0", 5);

struct HandlerCase {
    const char* name;
    FitLinkEnd end;
    std::string received;
    std::optional<int> code;  // nothing: no results
    Lines linesAfterStop;     // the log after " stop fitting" and the time
};

TEST(FitResultHandler, LogAndResultsFollowTheEndOfTheTransfer)
{
    const std::string fitted = "0 converged 2 7 0.25 0.125\n0 6 1 1 0.15 10 2 0\n1 2 0.8 8\n" + kEnd;
    const HandlerCase cases[] = {
        {"results",
         FitLinkEnd::results,
         fitted,
         0,
         {"", " * Results of fitting", " input file: exp.dat", " error code: 0 converged",
          "num. of iterations: 7, convergence: 0.25, R-wp factor: 0.125"}},
        {"engine's error",
         FitLinkEnd::results,
         "4 nothing to fit: no parameter\n" + kEnd,
         4,
         {"", " * Results of fitting", " input file: exp.dat", " error code: 4  nothing to fit"}},
        {"baseline record missing",
         FitLinkEnd::results,
         "0 converged 1 7 0.25 0.125\n0 6 1 1 0.15 10 2 0\n" + kEnd,
         std::nullopt,
         {"malformed fit results: record 0 has 6 values, not 2"}},
        {"transmission failed", FitLinkEnd::transmissionFailed, "0 conv", std::nullopt, {}},
    };
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::RecordingHost host;
        FitLinkOutcome outcome;
        outcome.end = c.end;
        outcome.received = c.received;
        outcome.stopTime = "stop time";
        const auto results = handleFitResults(outcome, kGaussSphere, "exp.dat", false, host);
        ASSERT_EQ(results.has_value(), c.code.has_value());
        if (results) {
            EXPECT_EQ(results->code, *c.code);
        }
        Lines expected = {" stop fitting", "stop time"};
        expected.insert(expected.end(), c.linesAfterStop.begin(), c.linesAfterStop.end());
        EXPECT_EQ(host.lines(), expected);
    }
}

}  // namespace
}  // namespace grainex
