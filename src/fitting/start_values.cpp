#include "fitting/start_values.h"

#include <algorithm>
#include <cmath>

#include "common/number_text.h"

namespace grainex {
namespace {

constexpr int kScientificDigits = 5;
constexpr int kExponentDigits = 2;

std::string scientific(double value)
{
    return fmtExponent(value, kScientificDigits, kExponentDigits);
}

double largestTableDistance(std::span<const double> r)
{
    return r.empty() ? 0.0 : *std::max_element(r.begin(), r.end());
}

void resetPolyGaussPage(double radius, PeakPageFields& fields)
{
    PageFields& page = fields.polyGauss;
    fields.gauss[prm::a].text = "1e3";
    page[prm::g].text = scientific(250.0 / (radius * radius));
    page[prm::h].text = scientific(-1500.0 / std::pow(radius, 3));
    page[prm::i].text = "0";
    page[prm::j].text = scientific(0.03125 * 500.0 / std::pow(radius, 5));
    page[prm::n].text = scientific(radius);
    page[prm::a].text = "0.1";
    page[prm::b].text = "1";
    page[prm::c].text = "0.125";
    page[prm::f].text = "0";
}

void resetGaussPage(double largestDistance, PeakPageFields& fields)
{
    PageFields& page = fields.gauss;
    for (const int letter : {prm::f, prm::g, prm::h, prm::i})
        page[static_cast<std::size_t>(letter)].text = "0";
    page[prm::a].text = "1";
    page[prm::j].text = roundTripText(0.5 * largestDistance);
}

}  // namespace

bool resetRadius(const ResetModel& model, double& radius)
{
    radius = model.grainRadius > 0 ? model.grainRadius : 0.5 * largestTableDistance(model.tableR);
    return radius > 0 && std::isfinite(radius);
}

bool resetPeakFields(PeakPage active, const ResetModel& model, PeakPageFields& fields, std::string& message)
{
    double radius = 0;
    if (!resetRadius(model, radius)) {
        message = kNoResetSize;
        return false;
    }
    fields.gauss[prm::b].text = "1";
    fields.gauss[prm::c].text = "0.0625";
    if (active == PeakPage::polyGauss)
        resetPolyGaussPage(radius, fields);
    else
        resetGaussPage(model.largestDistance > 0 ? model.largestDistance : largestTableDistance(model.tableR), fields);
    return true;
}

bool resetDataRange(const ResetModel& model, std::string& from, std::string& to, std::string& message)
{
    double radius = 0;
    if (!resetRadius(model, radius)) {
        message = kNoResetSize;
        return false;
    }
    from = "0";
    to = roundTripText(2 * radius);
    return true;
}

bool peaksFromFit(const FunctionList& results, const FitShape& fit, PeakPageFields& fields, std::string& message)
{
    const std::size_t peaks = results.size() - (fit.baseline != BaselinePage::off && !results.empty() ? 1 : 0);
    if (peaks == 0) {
        message = "The last fit has no peak to take the start values from";
        return false;
    }
    const std::vector<double> values = results.front()->getParams();
    static constexpr int kPolyGaussLetters[] = {prm::a, prm::b, prm::c, prm::f, prm::g, prm::h,
                                                prm::i, prm::j, prm::k, prm::l, prm::m, prm::n};
    static constexpr int kGaussLetters[] = {prm::a, prm::b, prm::c, prm::f};
    const bool polyGauss = fit.page == PeakPage::polyGauss;
    PageFields& page = polyGauss ? fields.polyGauss : fields.gauss;
    const std::span<const int> letters =
        polyGauss ? std::span<const int>(kPolyGaussLetters) : std::span<const int>(kGaussLetters);
    for (const int letter : letters) {
        const auto k = static_cast<std::size_t>(letter);
        if (k < values.size())
            page[k].text = roundTripText(values[k]);
    }
    return true;
}

bool baselineFromFit(const FunctionList& results, const FitShape& fit, SphereBaselineFields& sphere,
                     Poly7BaselineFields& poly7, std::string& message)
{
    const std::vector<double> values =
        fit.baseline == BaselinePage::off || results.empty() ? std::vector<double>() : results.back()->getParams();
    const std::size_t needed = fit.baseline == BaselinePage::sphere ? 2 : 1;
    if (values.size() < needed) {
        message = "The last fit has no baseline to take the values from";
        return false;
    }
    if (fit.baseline == BaselinePage::sphere) {
        sphere.slope = roundTripText(values[prm::a]);
        sphere.halfDiameter = roundTripText(values[prm::b]);
    } else {
        poly7.slope = roundTripText(values[prm::a]);
    }
    return true;
}

bool updateStartValues(const FunctionList& results, const FitShape& fit, PeakPageFields& fields,
                       SphereBaselineFields& sphere, Poly7BaselineFields& poly7, std::string& message)
{
    const bool peaks = peaksFromFit(results, fit, fields, message);
    return (fit.baseline == BaselinePage::off || baselineFromFit(results, fit, sphere, poly7, message)) && peaks;
}

}  // namespace grainex
