#include "fitrunner/gsl_fit.h"

#include <cmath>
#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <memory>
#include <span>

namespace grainex {
namespace {

struct CallbackData {
    FitModel* model;
    const FitPoints* points;
};

// The unweighted residuals model(x) − y; the solver applies √w itself.
int residuals(const gsl_vector* params, void* data, gsl_vector* f)
{
    auto& [model, points] = *static_cast<CallbackData*>(data);
    model->setParams(std::span<const double>(params->data, params->size));
    for (std::size_t i = 0; i < points->x.size(); ++i) {
        const double r = (*model)(points->x[i]) - points->y[i];
        if (!std::isfinite(r))
            return GSL_EDOM;
        gsl_vector_set(f, i, r);
    }
    return GSL_SUCCESS;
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

    CallbackData data{&model, &points};
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = residuals;
    fdf.df = nullptr;   // forward-difference Jacobian
    fdf.fvv = nullptr;  // uLM: the second directional derivative by differences too
    fdf.n = n;
    fdf.p = p;
    fdf.params = &data;

    gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
    parameters.trs = settings.method == FitMethod::lm ? gsl_multifit_nlinear_trs_lm : gsl_multifit_nlinear_trs_lmaccel;
    Workspace w(gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, n, p));

    const std::vector<double> start = model.params();
    Vector x(gsl_vector_alloc(p));
    std::ranges::copy(start, x->data);
    gsl_vector_const_view weights = gsl_vector_const_view_array(points.weight.data(), n);

    FitOutcome outcome;
    if (gsl_multifit_nlinear_winit(x.get(), &weights.vector, &fdf, w.get()) != GSL_SUCCESS) {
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
