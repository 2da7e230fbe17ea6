#include "fitting/fit_params.h"

#include <sstream>

#include "common/number_text.h"

namespace grainex {
namespace {

constexpr const char* kEol = "\r\n";

double numberOr0(const std::string& text)
{
    return parseNumber(text).value_or(0.0);
}

void setBaseline(const FitConfigInput& input, StFitParams& params)
{
    switch (input.baseline) {
    case BaselinePage::off:
        params.baselineName = "Off";
        return;
    case BaselinePage::sphere:
        params.baselineName = "Sphere";
        params.baselineA = input.sphere.slope;
        params.baselineB = input.sphere.halfDiameter;
        params.baselineFittable =
            (input.sphere.slopeFittable ? 1u : 0u) | (input.sphere.halfDiameterFittable ? 2u : 0u);
        return;
    case BaselinePage::poly7: {
        // Poly 7's D/2 is field n of the Poly*Gauss page.
        const ParamField& halfDiameter = input.polyGaussFields[prm::n];
        params.baselineName = "Poly 7";
        params.baselineA = input.poly7.slope;
        params.baselineB = halfDiameter.text;
        params.baselineFittable = (input.poly7.slopeFittable ? 1u : 0u) | (halfDiameter.fittable ? 2u : 0u);
        return;
    }
    }
}

}  // namespace

StFitParams fitParamsOf(const FitConfigInput& input)
{
    StFitParams params;
    params.maxIter = input.maxIter;
    params.epsAbs = input.epsAbs;
    params.epsRel = input.epsRel;
    params.maxConv = input.maxConv;
    params.from = numberOr0(input.from);
    params.to = numberOr0(input.to);
    params.functionCount = input.window.count + (input.baseline == BaselinePage::off ? 0 : 1);
    setBaseline(input, params);
    params.peakShape = input.shape == PeakShape::gaussian ? "Gaussian" : "Gaussian const area";
    const auto& fields = input.page == PeakPage::polyGauss ? input.polyGaussFields : input.gaussFields;
    for (std::size_t k = 0; k < fields.size(); ++k)
        params.startValues[k] = {fields[k].text, fields[k].fittable, fields[k].coupled};
    return params;
}

std::string fitParamsText(const StFitParams& p)
{
    std::ostringstream out;
    out << "starting parameters:" << kEol;
    if (!p.fitDrawn && !p.sessionWriting) {
        out << "* preview" << kEol;
        return out.str();
    }
    out << "* fitting:" << kEol << " iter: " << p.maxIter << kEol << "  eps: " << p.epsAbs << kEol
        << "  rel: " << p.epsRel << kEol << "  cov: " << p.maxConv << kEol << "  jacobian: numerical" << kEol;
    out << "* baseline: " << p.baselineName << kEol << "  a: " << p.baselineA
        << " fittable: " << (p.baselineFittable & 1u) << kEol << "  b: " << p.baselineB
        << " fittable: " << (p.baselineFittable & 2u) << kEol << "  c: " << p.baselineC << kEol;
    out << "* peak: " << p.peakShape << kEol << "  number: " << p.functionCount << kEol;
    out << "* start values:" << kEol;
    for (int k = 0; k < p.paramCount && k < kMaxFitParams; ++k) {
        const ParamField& v = p.startValues[static_cast<std::size_t>(k)];
        out << ' ' << paramLetter(k) << ": " << v.text << "  flags: " << (v.fittable ? 1 : 0) << ", "
            << (v.coupled ? 1 : 0) << kEol;
    }
    out << "* limits:" << kEol << "  min: " << num6(p.from) << kEol << "  max: " << num6(p.to) << kEol;
    if (p.fitDrawn)
        out << "* results:" << kEol << "  info: " << p.resultsText << kEol;
    return out.str();
}

FitRunRecord fitRunRecord(const FitConfigInput& input, std::string modelDescription)
{
    FitRunRecord record;
    record.settings = fitParamsOf(input);
    record.window = input.window;
    record.shape = {input.page, input.shape, input.baseline};
    record.modelDescription = std::move(modelDescription);
    return record;
}

}  // namespace grainex
