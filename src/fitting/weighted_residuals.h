#pragma once
// The weighted residuals √w·(model − y) of a fit model at the fixed points of
// a fit and their forward-difference Jacobian, each function evaluated only
// on the points of its support: a peak cut off a few widths from its centre
// reaches a few hundred of ten thousand points. A column of the Jacobian
// changes only where the functions of its parameter reach: one function for
// a function's own parameter, all that share it for a common one.
//
// The values are those of evaluating every function at every point and
// differencing the whole model, to the last bit: the terms left out are
// exactly 0 and the model's sum at a point keeps its order of functions.
#include <cstddef>
#include <span>
#include <vector>

#include "fitting/fit_model.h"

namespace grainex {

class WeightedResiduals {
public:
    // Keeps the model, x and y by reference. With x ascending each function
    // is confined to the points of its support; in any other order it is
    // evaluated at every point.
    WeightedResiduals(FitModel& model, std::span<const double> x, std::span<const double> y,
                      std::span<const double> weights);

    // Sets the fitted parameters and writes √w_i·(model(x_i) − y_i). False
    // when a residual model(x_i) − y_i is not finite.
    bool evaluate(std::span<const double> params, std::span<double> residuals);

    // The forward-difference Jacobian of the weighted residuals at params
    // into a row-major matrix of one row per point (entry i, j at
    // i·rowStride + j): column j holds (r(params + h·e_j) − r(params))/h with
    // h = step·|params_j|, or h = step where params_j is 0 (the step of GSL's
    // own forward differences). False when a residual is not finite. Leaves
    // the model at params.
    bool jacobian(std::span<const double> params, double step, std::span<double> matrix, std::size_t rowStride);

private:
    // One function's values on the points of its support.
    struct FunctionValues {
        PointRange range;
        std::vector<double> values;
    };

    // The smallest range that holds both.
    static PointRange hull(PointRange a, PointRange b);
    PointRange pointsOf(const clFunction& function) const;
    // Function f's values at the model's current parameters.
    void evaluateFunction(std::size_t f, FunctionValues& out) const;
    // The model on range into sums_: the functions' values added in function
    // order, those of the moved functions from moved_, the others from base_.
    void sumOn(PointRange range);
    // √w_i·(sums_i − y_i); false when sums_i − y_i is not finite.
    bool weightedResidual(std::size_t i, double& residual) const;
    // Column j of the Jacobian, with moved_ and sums_ as scratch.
    bool addColumn(std::size_t j, double step, std::span<const double> params, std::span<double> matrix,
                   std::size_t rowStride);

    FitModel& model_;
    std::span<const double> x_;
    std::span<const double> y_;
    std::vector<double> sqrtWeights_;
    bool ascending_;
    // At the Jacobian's parameters: the functions and the residuals.
    std::vector<FunctionValues> base_;
    std::vector<double> baseResiduals_;
    // With one parameter moved: the functions it moves, the model's sums.
    std::vector<FunctionValues> moved_;
    std::vector<char> isMoved_;
    std::vector<double> sums_;
    std::vector<double> movedParams_;
};

}  // namespace grainex
