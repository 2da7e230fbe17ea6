#include "fitrunner/gsl_fit.h"

#include <cmath>
#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <memory>
#include <span>

#include "fitting/weighted_residuals.h"

namespace grainex {
namespace {

struct CallbackData {
    WeightedResiduals* residuals;
    double step;  // the relative forward-difference step
};

std::span<const double> asSpan(const gsl_vector* v)
{
    return {v->data, v->size};
}

// The weighted residuals √w·(model(x) − y): the weights are applied here, not
// by the solver, so that the Jacobian below is of the same residuals.
int residuals(const gsl_vector* params, void* data, gsl_vector* f)
{
    const auto& callback = *static_cast<const CallbackData*>(data);
    return callback.residuals->evaluate(asSpan(params), std::span<double>(f->data, f->size)) ? GSL_SUCCESS : GSL_EDOM;
}

// Their Jacobian by forward differences, each column computed only where the
// functions of its parameter reach.
int jacobian(const gsl_vector* params, void* data, gsl_matrix* J)
{
    const auto& callback = *static_cast<const CallbackData*>(data);
    const std::span<double> matrix(J->data, (J->size1 - 1) * J->tda + J->size2);
    return callback.residuals->jacobian(asSpan(params), callback.step, matrix, J->tda) ? GSL_SUCCESS : GSL_EDOM;
}

struct WorkspaceDeleter {
    void operator()(gsl_multifit_nlinear_workspace* w) const { gsl_multifit_nlinear_free(w); }
};
struct VectorDeleter {
    void operator()(gsl_vector* v) const { gsl_vector_free(v); }
};
struct MatrixDeleter {
    void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
};
using Workspace = std::unique_ptr<gsl_multifit_nlinear_workspace, WorkspaceDeleter>;
using Vector = std::unique_ptr<gsl_vector, VectorDeleter>;
using Matrix = std::unique_ptr<gsl_matrix, MatrixDeleter>;

bool stepConverged(const gsl_vector* dx, const gsl_vector* x, const SolverSettings& settings)
{
    for (std::size_t k = 0; k < x->size; ++k)
        if (!(std::fabs(gsl_vector_get(dx, k)) < settings.epsAbs + settings.epsRel * std::fabs(gsl_vector_get(x, k))))
            return false;
    return true;
}

FitEnd iterate(gsl_multifit_nlinear_workspace* w, const SolverSettings& settings, std::uint64_t& iterations)
{
    while (iterations < settings.maxIter) {
        const int status = gsl_multifit_nlinear_iterate(w);
        ++iterations;
        if (status == GSL_ENOPROG)
            return FitEnd::noProgress;
        if (status != GSL_SUCCESS)
            return FitEnd::modelNotFinite;
        if (stepConverged(w->dx, gsl_multifit_nlinear_position(w), settings))
            return FitEnd::converged;
    }
    return FitEnd::maxIterations;
}

std::vector<double> covarianceDiagonal(gsl_multifit_nlinear_workspace* w, double tolerance)
{
    const std::size_t p = gsl_multifit_nlinear_position(w)->size;
    Matrix covar(gsl_matrix_alloc(p, p));
    gsl_multifit_nlinear_covar(gsl_multifit_nlinear_jac(w), tolerance, covar.get());
    std::vector<double> diagonal(p);
    for (std::size_t k = 0; k < p; ++k)
        diagonal[k] = gsl_matrix_get(covar.get(), k, k);
    return diagonal;
}

}  // namespace

double weightedChi2(const FitModel& model, const FitPoints& points)
{
    double chi2 = 0.0;
    for (std::size_t i = 0; i < points.x.size(); ++i) {
        const double r = points.y[i] - model(points.x[i]);
        chi2 += points.weight[i] * r * r;
    }
    return chi2;
}

FitOutcome fitModel(FitModel& model, const FitPoints& points, const SolverSettings& settings)
{
    // The solver's failures are its return codes, not an abort.
    gsl_set_error_handler_off();
    const std::size_t n = points.x.size();
    const std::size_t p = model.paramCount();

    gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
    parameters.trs = settings.method == FitMethod::lm ? gsl_multifit_nlinear_trs_lm : gsl_multifit_nlinear_trs_lmaccel;

    WeightedResiduals weightedResiduals(model, points.x, points.y, points.weight);
    CallbackData data{&weightedResiduals, parameters.h_df};
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = residuals;
    fdf.df = jacobian;
    fdf.fvv = nullptr;  // uLM: the second directional derivative by differences
    fdf.n = n;
    fdf.p = p;
    fdf.params = &data;
    Workspace w(gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, n, p));

    const std::vector<double> start = model.params();
    Vector x(gsl_vector_alloc(p));
    std::ranges::copy(start, x->data);

    FitOutcome outcome;
    if (gsl_multifit_nlinear_init(x.get(), &fdf, w.get()) != GSL_SUCCESS) {
        outcome.end = FitEnd::modelNotFinite;
        return outcome;
    }
    outcome.end = iterate(w.get(), settings, outcome.iterations);
    const gsl_vector* reached = gsl_multifit_nlinear_position(w.get());
    model.setParams(std::span<const double>(reached->data, reached->size));
    outcome.chi2 = weightedChi2(model, points);
    if (outcome.end != FitEnd::modelNotFinite)
        outcome.covarianceDiagonal = covarianceDiagonal(w.get(), settings.covarTolerance);
    return outcome;
}

}  // namespace grainex
