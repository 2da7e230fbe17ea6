#pragma once
// The least-squares fit of a fit model to weighted data points by GSL's
// nonlinear least-squares solver (gsl_multifit_nlinear): Levenberg–Marquardt
// ("LM") or Levenberg–Marquardt with geodesic acceleration ("uLM"), the
// Jacobian by forward differences, both evaluated only where each function
// is not cut off (WeightedResiduals). Model and Jacobian are evaluated only
// where each function is not cut off (ModelAtPoints).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/memory_budget.h"
#include "fitting/fit_model.h"

namespace grainex {

// The points a fit covers, each with its residual weight.
struct FitPoints {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> weight;
};

enum class FitMethod { lm, lmAccelerated };

struct SolverSettings {
    FitMethod method = FitMethod::lm;
    std::uint64_t maxIter = 0;
    // Converged when every step |dx_k| < epsAbs + epsRel·|x_k|.
    double epsAbs = 0.0;
    double epsRel = 0.0;
    // Relative tolerance below which the covariance treats a direction of
    // the Jacobian as rank-deficient (gsl_multifit_nlinear_covar).
    double covarTolerance = 0.0;
    // Asked for the fit as a whole (fitMemoryEstimate) and before each of
    // GSL's allocations: whether memory of so many bytes may be taken. The
    // memory budget answers; a test refuses one allocation after another.
    std::function<bool(double bytes)> mayAllocate = fitsInMemory;
};

// outOfMemory: the memory budget could not hold the solver, an allocation of
// GSL failed, or the model's evaluation ran out of memory.
enum class FitEnd { converged, modelNotFinite, maxIterations, noProgress, outOfMemory };

struct FitOutcome {
    FitEnd end = FitEnd::converged;
    std::uint64_t iterations = 0;
    double chi2 = 0.0;  // Σ w·(y − model)² at the final parameters
    // The diagonal of (JᵀWJ)⁻¹ at the final parameters, by fitted parameter.
    std::vector<double> covarianceDiagonal;
};

// The most bytes a fit of p parameters on n points holds at once: the
// solver's Jacobian of n·p values with its decomposition (another n·p, or
// two p×p matrices of the normal equations), and for the covariance a copy
// of the Jacobian and four p×p matrices.
double fitMemoryEstimate(std::size_t n, std::size_t p);

// Fits the model's fitted parameters, starting from their current values;
// the model is left at the last parameters the solver reached (at any it
// tried when the fit ran out of memory). The model must have at least one
// fitted parameter and fewer than the points. A fit whose estimate
// mayAllocate refuses does not start.
FitOutcome fitModel(FitModel& model, const FitPoints& points, const SolverSettings& settings);

// Σ w·(y − model)², or a value that is not finite when the model is not.
double weightedChi2(const FitModel& model, const FitPoints& points);

}  // namespace grainex
