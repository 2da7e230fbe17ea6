#include "fitting/fit_preview.h"

#include <algorithm>
#include <optional>

#include "common/number_text.h"

namespace grainex {
namespace {

std::optional<double> numberOf(const std::string& text, std::string& message)
{
    const auto value = parseNumber(text);
    if (!value)
        message = conversionError(text);
    return value;
}

// The peaks with from ≤ r < to of an ascending table.
PeakWindow previewWindow(std::span<const double> r, double from, double to)
{
    const auto first = std::lower_bound(r.begin(), r.end(), from);
    const auto end = std::lower_bound(first, r.end(), to);
    return {static_cast<std::size_t>(first - r.begin()), static_cast<std::size_t>(end - first)};
}

std::unique_ptr<clFunction> startFunction(std::unique_ptr<clFunction> function, std::span<const double> values)
{
    function->config(0, values);
    function->preCalc();
    return function;
}

bool appendBaseline(const FitConfigInput& input, const std::array<double, kMaxFitParams>& values,
                    FunctionList& functions, std::string& message)
{
    if (input.baseline == BaselinePage::sphere) {
        const auto slope = numberOf(input.sphere.slope, message);
        const auto halfDiameter = slope ? numberOf(input.sphere.halfDiameter, message) : std::nullopt;
        if (!halfDiameter)
            return false;
        const std::array<double, 2> sphere = {*slope, *halfDiameter};
        functions.push_back(startFunction(funcBackground20(), sphere));
    } else if (input.baseline == BaselinePage::poly7) {
        const auto slope = numberOf(input.poly7.slope, message);
        if (!slope)
            return false;
        auto poly7 = values;
        poly7[prm::a] = *slope;
        functions.push_back(startFunction(funcBaseLine14v(), poly7));
    }
    return true;
}

}  // namespace

bool previewStartValues(const FitConfigInput& input, std::array<double, kMaxFitParams>& values, std::string& message)
{
    static constexpr int kPolyGaussLetters[] = {prm::a, prm::b, prm::c, prm::f, prm::h, prm::i,
                                                prm::j, prm::k, prm::l, prm::m, prm::n};
    static constexpr int kGaussLetters[] = {prm::a, prm::b, prm::c, prm::f};
    const bool polyGauss = input.page == PeakPage::polyGauss;
    const auto& fields = polyGauss ? input.polyGaussFields : input.gaussFields;
    const std::span<const int> letters =
        polyGauss ? std::span<const int>(kPolyGaussLetters) : std::span<const int>(kGaussLetters);
    std::array<double, kMaxFitParams> read{};
    for (const int letter : letters) {
        const auto k = static_cast<std::size_t>(letter);
        const auto value = numberOf(fields[k].text, message);
        if (!value)
            return false;
        read[k] = *value;
    }
    values = read;
    return true;
}

bool makePreview(const FitConfigInput& input, std::string modelDescription, Preview& preview, std::string& message)
{
    if (input.r.empty()) {
        message = kPreviewWithoutPeaks;
        return false;
    }
    std::array<double, kMaxFitParams> start{};
    const auto from = numberOf(input.from, message);
    const auto to = from ? numberOf(input.to, message) : std::nullopt;
    if (!to || !previewStartValues(input, start, message))
        return false;

    Preview made;
    const PeakWindow window = previewWindow(input.r, *from, *to);
    const FunctionChoice peak = peakFunctionChoice(input.page, input.shape);
    for (std::size_t i = window.first; i < window.first + window.count; ++i) {
        auto values = start;
        values[prm::d] = i < input.n.size() ? input.n[i] : 0.0;
        values[prm::e] = input.r[i];
        made.functions.push_back(startFunction(peak.make(), values));
    }
    if (!appendBaseline(input, start, made.functions, message))
        return false;

    FitConfigInput previewed = input;
    previewed.window = window;
    made.record = fitRunRecord(previewed, std::move(modelDescription));
    preview = std::move(made);
    return true;
}

}  // namespace grainex
