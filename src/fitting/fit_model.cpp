#include "fitting/fit_model.h"

#include <algorithm>

#include "fitting/function_factory.h"

namespace grainex {
namespace {

std::vector<double> commonStartValues(const FitConfig& config)
{
    std::vector<double> values;
    values.reserve(config.common.size());
    for (const auto& entry : config.common)
        values.push_back(entry.value);
    return values;
}

std::vector<ParamBinding> bindings(const ConfBlock& block)
{
    std::vector<ParamBinding> result(block.params.size());
    for (std::size_t k = 0; k < result.size(); ++k) {
        result[k].fitted = (block.fitMask >> k & 1u) != 0;
        result[k].common = block.params[k].reference;
        result[k].value = block.params[k].value;
    }
    return result;
}

}  // namespace

FitModel::FitModel(const FitConfig& config) : common_(commonStartValues(config)), commonIndex_(config.common.size())
{
    for (const auto& block : config.blocks)
        for (std::size_t k = 0; k < block.params.size(); ++k)
            if (block.params[k].reference && (block.fitMask >> k & 1u) != 0)
                commonIndex_[*block.params[k].reference] = 0;
    for (auto& index : commonIndex_)
        if (index)
            index = paramCount_++;

    for (const auto& block : config.blocks) {
        auto function = makeFunction(block.function);
        function->bind(bindings(block), &common_);
        ownOffset_.push_back(paramCount_);
        auto& indices = paramIndex_.emplace_back(block.params.size());
        for (std::size_t k = 0; k < block.params.size(); ++k) {
            if ((block.fitMask >> k & 1u) == 0)
                continue;
            const auto& reference = block.params[k].reference;
            indices[k] = reference ? commonIndex_[*reference] : paramCount_++;
        }
        functions_.push_back(std::move(function));
    }
    functionsOf_.resize(paramCount_);
    for (std::size_t f = 0; f < functions_.size(); ++f)
        for (const auto& index : paramIndex_[f])
            if (index && (functionsOf_[*index].empty() || functionsOf_[*index].back() != f))
                functionsOf_[*index].push_back(f);
    for (auto& function : functions_)
        function->preCalc();
}

std::vector<double> FitModel::params() const
{
    std::vector<double> values(paramCount_);
    for (std::size_t entry = 0; entry < commonIndex_.size(); ++entry)
        if (commonIndex_[entry])
            values[*commonIndex_[entry]] = common_[entry];
    for (std::size_t f = 0; f < functions_.size(); ++f)
        std::ranges::copy(functions_[f]->fitParams(), values.begin() + static_cast<std::ptrdiff_t>(ownOffset_[f]));
    return values;
}

void FitModel::setParams(std::span<const double> values)
{
    for (std::size_t entry = 0; entry < commonIndex_.size(); ++entry)
        if (commonIndex_[entry])
            common_[entry] = values[*commonIndex_[entry]];
    for (std::size_t f = 0; f < functions_.size(); ++f)
        functions_[f]->setFitParam(values.subspan(ownOffset_[f], functions_[f]->fitParams().size()));
    for (auto& function : functions_)
        function->preCalc();
}

std::optional<std::size_t> FitModel::paramIndex(std::size_t f, int k) const
{
    return paramIndex_[f][static_cast<std::size_t>(k)];
}

double FitModel::operator()(double x) const
{
    double sum = 0.0;
    for (const auto& function : functions_)
        sum += (*function)(x);
    return sum;
}

std::vector<std::vector<double>> FitModel::records() const
{
    std::vector<std::vector<double>> result;
    result.reserve(functions_.size());
    for (const auto& function : functions_)
        result.push_back(function->getParams());
    return result;
}

}  // namespace grainex
