/*
 * Checks what is made from the fitting window's input without running a fit: the parameter text
 * for the log and the session, and the preview's functions with their run record. The inputs come
 * from the shared builders, and each test changes only the part it is about. The text tests go
 * through fitParamsOf and fitParamsText, the preview tests through makePreview, which either fills
 * the preview or returns false with a message and leaves it as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/number_text.h"
#include "config_inputs.h"
#include "fitting/fit_params.h"
#include "fitting/fit_preview.h"

using namespace grainex;
using grainex::testing::gaussInput;
using grainex::testing::polyGaussInput;

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(FitParamsText, PreviewReadsOnlyPreview)
{
    // Nothing marks these parameters as a drawn fit, so the text ends after the preview line and
    // none of the fields is listed.
    EXPECT_EQ(fitParamsText(fitParamsOf(polyGaussInput())), "starting parameters:\r\n* preview\r\n");
}

TEST(FitParamsText, FitListsWhatItRanWith)
{
    StFitParams params = fitParamsOf(polyGaussInput());
    params.fitDrawn = true;
    params.resultsText = "num. of iterations: 4, convergence: 0.5, R-wp factor: 0.1";
    const std::string text = fitParamsText(params);
    // The numbers appear as they were typed, 1e1 and not 10. The two flags of a start value are
    // fittable, then coupled. On the baseline's b line a fitted value is marked with 2 instead of
    // 1.
    const std::string expectedStart = "starting parameters:\r\n* fitting:\r\n iter: 1e1\r\n  eps: 1e-3\r\n"
                                      "  rel: 1e-3\r\n  cov: 0\r\n  jacobian: numerical\r\n"
                                      "* baseline: Poly 7\r\n  a: 1e-5 fittable: 1\r\n  b: 10 fittable: 2\r\n"
                                      "  c: \r\n* peak: Gaussian\r\n  number: 4\r\n* start values:\r\n"
                                      " a: 0.1  flags: 1, 1\r\n b: 1  flags: 1, 1\r\n";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    // Between the compared start and end only these lines are sampled; k, coupled but held, shows
    // that the two flags are not mixed up.
    for (const char* line : {" k: 0  flags: 0, 1\r\n", " n: 10  flags: 1, 1\r\n"})
        EXPECT_TRUE(contains(text, line)) << line;
    const std::string expectedEnd = "* limits:\r\n  min: 2\r\n  max: 3.1\r\n* results:\r\n"
                                    "  info: num. of iterations: 4, convergence: 0.5, R-wp factor: 0.1\r\n";
    EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd);
}

TEST(FitParamsText, SessionBlockHasNoResultsAndTheSphereBaseline)
{
    FitConfigInput input = gaussInput();
    input.baseline = BaselinePage::sphere;
    // Only the second value is fitted here, so the text must show 0 for a and 2 for b.
    input.sphere = {"-10", false, "9", true};
    StFitParams params = fitParamsOf(input);
    // A session gets the full list of parameters although fitDrawn is not set, but without the
    // results part.
    params.sessionWriting = true;
    const std::string text = fitParamsText(params);
    EXPECT_TRUE(contains(text, "* baseline: Sphere\r\n  a: -10 fittable: 0\r\n  b: 9 fittable: 2\r\n"));
    EXPECT_TRUE(contains(text, "* peak: Gaussian const area\r\n"));
    EXPECT_TRUE(contains(text, " a: 1  flags: 1, 0\r\n"));
    EXPECT_FALSE(contains(text, "* results:"));
}

std::vector<double> paramsOf(const clFunction& function)
{
    return function.getParams();
}

TEST(Preview, PeaksOfTheRangeWithoutMarginThenTheBaseline)
{
    FitConfigInput input = polyGaussInput();  // peaks at 1.5 … 4, range 2 … 3.1
    // The preview finds its own peaks from the range. A fit with the same input also takes the
    // peak at 1.75, just below it; the preview starts at index 2 of the table, with 2.5 and 2.8.
    Preview preview;
    std::string message;
    ASSERT_TRUE(makePreview(input, "model", preview, message)) << message;
    ASSERT_EQ(preview.functions.size(), 3u);  // 2.5, 2.8 and Poly 7
    EXPECT_EQ(preview.record.window.first, 2u);
    EXPECT_EQ(preview.record.window.count, 2u);
    // The count includes the baseline: two peaks and Poly 7.
    EXPECT_EQ(preview.record.settings.functionCount, 3u);
    EXPECT_EQ(preview.record.shape.baseline, BaselinePage::poly7);
    EXPECT_EQ(preview.record.modelDescription, "model");

    // The second function is the peak at index 3 of the table, so its height 0.5 and distance 2.8
    // come from that row, while a, h and n come from the page's fields.
    const auto peak = paramsOf(*preview.functions[1]);
    ASSERT_EQ(peak.size(), 14u);
    EXPECT_EQ(peak[prm::a], 0.1);
    EXPECT_EQ(peak[prm::d], 0.5);
    EXPECT_EQ(peak[prm::e], 2.8);
    EXPECT_EQ(peak[prm::g], 0.0);  // the hidden g is not read
    EXPECT_EQ(peak[prm::h], -1500);
    EXPECT_EQ(peak[prm::n], 10);
    const auto baseline = paramsOf(*preview.functions[2]);
    ASSERT_EQ(baseline.size(), 14u);
    // The slope comes from the Poly 7 page, but the half diameter in the last place comes from the
    // peak page's field n.
    EXPECT_EQ(baseline[prm::a], 1e-5);
    EXPECT_EQ(baseline[prm::d], 0.0);
    EXPECT_EQ(baseline[prm::n], 10);
}

TEST(Preview, GaussPageAndSphere)
{
    FitConfigInput input = gaussInput();
    input.baseline = BaselinePage::sphere;
    input.sphere = {"-10", true, "9", true};
    Preview preview;
    std::string message;
    ASSERT_TRUE(makePreview(input, "", preview, message)) << message;
    // Stops here when the list is empty, because front() and back() need at least one element.
    ASSERT_FALSE(preview.functions.empty());
    // A peak of the Gauss page has 6 parameters, where the other page's peaks have 14; the sphere
    // has just its slope and radius.
    EXPECT_EQ(preview.functions.front()->paramCount(), 6);
    EXPECT_EQ(paramsOf(*preview.functions.back()), (std::vector<double>{-10, 9}));
    EXPECT_EQ(preview.functions.size(), preview.record.window.count + 1);
}

TEST(Preview, RefusedInputsKeepThePreviousPreview)
{
    const auto emptyTable = [] {
        FitConfigInput input = polyGaussInput();
        // Both columns are cleared, as they hold one entry each per peak; the window and the
        // releases still come from the full table.
        input.r.clear();
        input.n.clear();
        return input;
    };
    const auto withField = [](int letter, const char* text) {
        FitConfigInput input = polyGaussInput();
        input.polyGaussFields[static_cast<std::size_t>(letter)].text = text;
        return input;
    };
    const auto withTo = [](const char* text) {
        FitConfigInput input = polyGaussInput();
        input.to = text;
        return input;
    };
    // A text that is no number must be quoted in the message, also when it is empty. Each case has
    // one fault, so the message shows which check refused it.
    const struct {
        const char* name;
        FitConfigInput input;
        std::string message;
    } cases[] = {
        {"empty table", emptyTable(), kPreviewWithoutPeaks},
        {"field text", withField(prm::c, "wide"), conversionError("wide")},
        {"range text", withTo(""), conversionError("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preview preview;
        // The marker would turn into "after" if a refused call had already begun to fill the
        // record.
        preview.record.modelDescription = "before";
        std::string message;
        EXPECT_FALSE(makePreview(c.input, "after", preview, message));
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(preview.record.modelDescription, "before");
    }
    // The hidden g is not read: any text there is no fault.
    Preview preview;
    std::string message;
    EXPECT_TRUE(makePreview(withField(prm::g, "hidden"), "", preview, message)) << message;
}

}  // namespace
