#include "fitrunner/gsl_fit.h"

#include <cmath>
#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <memory>
#include <span>

#include "fitting/weighted_residuals.h"

#ifdef GRAINEX_OPENBLAS
extern "C" void openblas_set_num_threads(int threads);
#endif

namespace grainex {
namespace {

// OpenBLAS splits its sums over threads by their number, so the last bits of
// a fit would depend on the cores of the machine. One thread gives every run
// the same result.
void useOneBlasThread()
{
#ifdef GRAINEX_OPENBLAS
    openblas_set_num_threads(1);
#endif
}

struct CallbackData {
    WeightedResiduals* residuals;
    double step;             // the relative forward-difference step
    bool notFinite = false;  // a residual was not finite
};

std::span<const double> asSpan(const gsl_vector* v)
{
    return {v->data, v->size};
}

int finiteStatus(CallbackData& callback, bool finite)
{
    callback.notFinite = callback.notFinite || !finite;
    return finite ? GSL_SUCCESS : GSL_EDOM;
}

// The weighted residuals √w·(model(x) − y): the weights are applied here, not
// by the solver, so that the Jacobian below is of the same residuals.
int residuals(const gsl_vector* params, void* data, gsl_vector* f)
{
    auto& callback = *static_cast<CallbackData*>(data);
    return finiteStatus(callback, callback.residuals->evaluate(asSpan(params), std::span<double>(f->data, f->size)));
}

// Their Jacobian by forward differences, each column computed only where the
// functions of its parameter reach.
int jacobian(const gsl_vector* params, void* data, gsl_matrix* J)
{
    auto& callback = *static_cast<CallbackData*>(data);
    const std::span<double> matrix(J->data, (J->size1 - 1) * J->tda + J->size2);
    return finiteStatus(callback, callback.residuals->jacobian(asSpan(params), callback.step, matrix, J->tda));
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

// A failure of the solver itself, not of the model, counts as no progress.
FitEnd iterate(gsl_multifit_nlinear_workspace* w, const CallbackData& callback, const SolverSettings& settings,
               std::uint64_t& iterations)
{
    while (iterations < settings.maxIter) {
        const int status = gsl_multifit_nlinear_iterate(w);
        ++iterations;
        if (status != GSL_SUCCESS)
            return callback.notFinite ? FitEnd::modelNotFinite : FitEnd::noProgress;
        if (stepConverged(w->dx, gsl_multifit_nlinear_position(w), settings))
            return FitEnd::converged;
    }
    return FitEnd::maxIterations;
}

struct SolverRun {
    Workspace workspace;
    FitEnd end = FitEnd::converged;
};

// The trust-region iterations from x with the given solver of the steps,
// counted on from iterations.
SolverRun runSolver(const gsl_multifit_nlinear_solver* solver, gsl_multifit_nlinear_fdf& fdf, const gsl_vector* x,
                    const SolverSettings& settings, std::uint64_t& iterations)
{
    gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
    parameters.trs = settings.method == FitMethod::lm ? gsl_multifit_nlinear_trs_lm : gsl_multifit_nlinear_trs_lmaccel;
    parameters.solver = solver;
    SolverRun run{Workspace(gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, fdf.n, fdf.p))};
    const auto& callback = *static_cast<const CallbackData*>(fdf.params);
    if (gsl_multifit_nlinear_init(x, &fdf, run.workspace.get()) != GSL_SUCCESS)
        run.end = FitEnd::modelNotFinite;
    else
        run.end = iterate(run.workspace.get(), callback, settings, iterations);
    return run;
}

// GSL's covariance (JᵀJ)⁻¹ comes from a column-pivoted QR decomposition of
// J, one Householder reflection at a time: for ten thousand points and
// hundreds of parameters it takes as long as the whole fit. JᵀJ = RᵀR for
// the triangular factor R of J, so a pivoted decomposition of the p×p R has
// the same factor, pivots and rank as one of J; R comes from GSL's blocked
// QR decomposition on BLAS level 3.
std::vector<double> covarianceDiagonal(const gsl_matrix* J, double tolerance)
{
    const std::size_t p = J->size2;
    Matrix factors(gsl_matrix_alloc(J->size1, p));
    gsl_matrix_memcpy(factors.get(), J);
    Matrix blockReflector(gsl_matrix_alloc(p, p));
    gsl_linalg_QR_decomp_r(factors.get(), blockReflector.get());
    // Below the diagonal of R lie the Householder vectors.
    gsl_matrix_view r = gsl_matrix_submatrix(factors.get(), 0, 0, p, p);
    for (std::size_t i = 1; i < p; ++i)
        for (std::size_t k = 0; k < i; ++k)
            gsl_matrix_set(&r.matrix, i, k, 0.0);

    Matrix covar(gsl_matrix_alloc(p, p));
    gsl_multifit_nlinear_covar(&r.matrix, tolerance, covar.get());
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

// The solver of the trust-region steps. QR decomposes J by Householder
// reflections, about 2·n·p² operations per iteration that BLAS cannot speed
// up; Cholesky forms the normal equations JᵀJ, n·p² operations on BLAS level
// 3, many times faster for hundreds of parameters. But JᵀJ squares the
// condition of the Jacobian: Cholesky's steps settle on the minimum only to
// about κ²·ε where QR's reach κ·ε, and they fail where JᵀJ is singular. So
// QR solves fits whose decomposition costs little (below n·p² = 10⁷, some
// milliseconds an iteration), Cholesky the larger ones; where Cholesky finds
// no step that lowers χ², QR takes over and goes on with the iterations left.
constexpr double kNormalEquationsFrom = 1e7;

bool choleskyPays(std::size_t n, std::size_t p)
{
    return static_cast<double>(n) * static_cast<double>(p) * static_cast<double>(p) >= kNormalEquationsFrom;
}

FitOutcome fitModel(FitModel& model, const FitPoints& points, const SolverSettings& settings)
{
    // The solver's failures are its return codes, not an abort.
    gsl_set_error_handler_off();
    useOneBlasThread();
    const std::size_t p = model.paramCount();

    WeightedResiduals weightedResiduals(model, points.x, points.y, points.weight);
    CallbackData data{&weightedResiduals, gsl_multifit_nlinear_default_parameters().h_df};
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = residuals;
    fdf.df = jacobian;
    fdf.fvv = nullptr;  // uLM: the second directional derivative by differences
    fdf.n = points.x.size();
    fdf.p = p;
    fdf.params = &data;

    const std::vector<double> start = model.params();
    Vector x(gsl_vector_alloc(p));
    std::ranges::copy(start, x->data);

    FitOutcome outcome;
    const bool cholesky = choleskyPays(fdf.n, p);
    SolverRun run = runSolver(cholesky ? gsl_multifit_nlinear_solver_cholesky : gsl_multifit_nlinear_solver_qr, fdf,
                              x.get(), settings, outcome.iterations);
    if (cholesky && run.end == FitEnd::noProgress)
        run = runSolver(gsl_multifit_nlinear_solver_qr, fdf, gsl_multifit_nlinear_position(run.workspace.get()),
                        settings, outcome.iterations);
    outcome.end = run.end;
    const gsl_vector* reached = gsl_multifit_nlinear_position(run.workspace.get());
    model.setParams(asSpan(reached));
    outcome.chi2 = weightedChi2(model, points);
    if (outcome.end != FitEnd::modelNotFinite)
        outcome.covarianceDiagonal =
            covarianceDiagonal(gsl_multifit_nlinear_jac(run.workspace.get()), settings.covarTolerance);
    return outcome;
}

}  // namespace grainex
