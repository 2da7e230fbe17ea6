#pragma once
// The model a fitting configuration describes: the functions of its blocks,
// bound to one store of common values, and the vector of fitted parameters
// the minimiser varies. A shared parameter is bound by its reference number
// in the common list, so a peak that released its scale leaves the other
// references where they are.
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "fitting/fit_config_read.h"
#include "fitting/fit_function.h"

namespace grainex {

class FitModel {
public:
    // The configuration as readFitConfig accepted it.
    explicit FitModel(const FitConfig& config);

    std::size_t functionCount() const { return functions_.size(); }
    const clFunction& function(std::size_t f) const { return *functions_[f]; }

    // The fitted parameters: first the common values that blocks fit, in the
    // order of the common list, then each function's own fitted parameters,
    // in block and parameter order.
    std::size_t paramCount() const { return paramCount_; }
    std::vector<double> params() const;
    // Sets them all and prepares every function for evaluation.
    void setParams(std::span<const double> values);
    // Where parameter k of function f sits among the fitted parameters;
    // nothing when it is held.
    std::optional<std::size_t> paramIndex(std::size_t f, int k) const;
    // The functions a fitted parameter moves, in function order: one for a
    // function's own parameter, every function bound to a shared one.
    std::span<const std::size_t> functionsOf(std::size_t param) const { return functionsOf_[param]; }

    // The sum of all functions at x.
    double operator()(double x) const;

    // Every function's parameters, all of them in parameter order: the
    // records of the results.
    std::vector<std::vector<double>> records() const;

private:
    CommonValues common_;
    std::vector<std::unique_ptr<clFunction>> functions_;
    // Position among the fitted parameters of each fitted common value.
    std::vector<std::optional<std::size_t>> commonIndex_;
    // Position of each function's first own fitted parameter.
    std::vector<std::size_t> ownOffset_;
    // By function and parameter: the position among the fitted parameters.
    std::vector<std::vector<std::optional<std::size_t>>> paramIndex_;
    std::vector<std::vector<std::size_t>> functionsOf_;
    std::size_t paramCount_ = 0;
};

}  // namespace grainex
