#include "fitting/fit_function.h"

#include <algorithm>
#include <cmath>

#include "common/number_text.h"

namespace grainex {

double sinc(double x)
{
    return x == 0.0 ? 1.0 : std::sin(x) / x;
}

double fgauss(double x, double a, double b, double c)
{
    return a * fgaussDA(x, a, b, c);
}

double fgaussDA(double x, double /*a*/, double b, double c)
{
    return std::exp(-0.5 * sqr((x - b) / c));
}

double fgaussDB(double x, double a, double b, double c)
{
    return fgauss(x, a, b, c) * (x - b) / (c * c);
}

double fgaussDC(double x, double a, double b, double c)
{
    return fgauss(x, a, b, c) * sqr(x - b) / (c * c * c);
}

PointRange supportPoints(const Support& support, std::span<const double> x)
{
    const auto first = std::ranges::lower_bound(x, support.from) - x.begin();
    const auto last = std::ranges::upper_bound(x, support.to) - x.begin();
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(std::max(first, last))};
}

Support cutOffSupport(double beta, double width)
{
    if (!std::isfinite(beta) || !std::isfinite(width) || width == 0.0)
        return {};
    const double reach = std::fabs(width) * std::sqrt(kPeakCutOff);
    // A relative margin far above the few roundings in u and in the bounds.
    const double margin = 1e-9 * (reach + std::fabs(beta));
    return {beta - reach - margin, beta + reach + margin};
}

CommonValues::CommonValues(std::span<const double> values)
    : cells_(std::make_unique<double[]>(values.size())), size_(values.size())
{
    std::copy(values.begin(), values.end(), cells_.get());
}

clFunction::clFunction(int paramCount, std::string formula)
    : slots_(static_cast<std::size_t>(paramCount)), constants_(static_cast<std::size_t>(paramCount), 0.0),
      formula_(std::move(formula))
{
    for (std::size_t k = 0; k < slots_.size(); ++k)
        slots_[k] = &constants_[k];
}

bool clFunction::bind(std::span<const ParamBinding> bindings, CommonValues* common)
{
    if (bindings.size() != slots_.size())
        return false;
    for (const auto& binding : bindings)
        if (binding.common && (!common || *binding.common >= common->size()))
            return false;

    std::vector<double> fitted;
    std::vector<double> constants;
    std::uint32_t fitMask = 0;
    std::uint32_t commonMask = 0;
    for (std::size_t k = 0; k < bindings.size(); ++k) {
        const auto& binding = bindings[k];
        const std::uint32_t bit = 1u << k;
        fitMask |= binding.fitted ? bit : 0u;
        commonMask |= binding.common ? bit : 0u;
        if (!binding.common)
            (binding.fitted ? fitted : constants).push_back(binding.value);
    }
    fitted_ = std::move(fitted);
    constants_ = std::move(constants);
    fitMask_ = fitMask;
    commonMask_ = commonMask;

    // The cells of a kind are handed out in parameter order.
    std::size_t nextFitted = 0;
    std::size_t nextConstant = 0;
    for (std::size_t k = 0; k < bindings.size(); ++k) {
        const auto& binding = bindings[k];
        if (binding.common)
            slots_[k] = &(*common)[*binding.common];
        else
            slots_[k] = binding.fitted ? &fitted_[nextFitted++] : &constants_[nextConstant++];
    }
    return true;
}

void clFunction::config(std::uint32_t mode, std::span<const double> constants)
{
    std::vector<ParamBinding> bindings(slots_.size());
    std::size_t nextConstant = 0;
    for (std::size_t k = 0; k < bindings.size(); ++k) {
        bindings[k].fitted = (mode >> k & 1u) != 0;
        if (!bindings[k].fitted && nextConstant < constants.size())
            bindings[k].value = constants[nextConstant];
        nextConstant += bindings[k].fitted ? 0 : 1;
    }
    bind(bindings, nullptr);
}

ParamRole clFunction::role(int k) const
{
    const std::uint32_t bit = 1u << k;
    if ((fitMask_ & bit) == 0)
        return ParamRole::constant;
    return (commonMask_ & bit) != 0 ? ParamRole::fitCommon : ParamRole::fit;
}

void clFunction::setFitParam(std::span<const double> values)
{
    std::copy_n(values.begin(), std::min(values.size(), fitted_.size()), fitted_.begin());
}

void clFunction::setParams(std::span<const double> values)
{
    const std::size_t count = std::min(values.size(), slots_.size());
    for (std::size_t k = 0; k < count; ++k)
        *slots_[k] = values[k];
}

std::vector<double> clFunction::getParams() const
{
    std::vector<double> values(slots_.size());
    for (std::size_t k = 0; k < slots_.size(); ++k)
        values[k] = *slots_[k];
    return values;
}

void clFunction::addValues(std::span<const double> x, std::span<double> sums) const
{
    for (std::size_t i = 0; i < x.size(); ++i)
        sums[i] += (*this)(x[i]);
}

double clFunction::deriv(int /*k*/, double /*x*/) const
{
    return 0.0;
}

void clFunction::dispPrm(std::ostream& out) const
{
    static constexpr const char* kRoleNames[] = {"fit", "fit common", "const"};
    out << "parameters: \n";
    for (int k = 0; k < paramCount(); ++k)
        out << paramLetter(k) << "=" << defaultNumText(p(k)) << "\t" << kRoleNames[static_cast<int>(role(k))] << "\n";
}

}  // namespace grainex
