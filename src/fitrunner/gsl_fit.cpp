#include "fitrunner/gsl_fit.h"

#include <cmath>
#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <memory>
#include <new>
#include <optional>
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
    double step;               // the relative forward-difference step
    bool notFinite = false;    // a residual was not finite
    bool outOfMemory = false;  // the evaluation could not have its memory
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

// GSL calls back from C frames, which no exception may cross: memory that
// runs out while the model is evaluated ends the fit through the status.
template <class Evaluation> int guardedStatus(CallbackData& callback, Evaluation evaluate)
{
    try {
        return finiteStatus(callback, evaluate());
    } catch (const std::bad_alloc&) {
        callback.outOfMemory = true;
        return GSL_ENOMEM;
    }
}

// The weighted residuals √w·(model(x) − y): the weights are applied here, not
// by the solver, so that the Jacobian below is of the same residuals.
int residuals(const gsl_vector* params, void* data, gsl_vector* f)
{
    auto& callback = *static_cast<CallbackData*>(data);
    return guardedStatus(
        callback, [&] { return callback.residuals->evaluate(asSpan(params), std::span<double>(f->data, f->size)); });
}

// Their Jacobian by forward differences, each column computed only where the
// functions of its parameter reach.
int jacobian(const gsl_vector* params, void* data, gsl_matrix* J)
{
    auto& callback = *static_cast<CallbackData*>(data);
    const std::span<double> matrix(J->data, (J->size1 - 1) * J->tda + J->size2);
    return guardedStatus(callback,
                         [&] { return callback.residuals->jacobian(asSpan(params), callback.step, matrix, J->tda); });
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

// GSL's allocations, each checked by its caller: none is made that the
// settings do not allow, and one that GSL cannot have is a null pointer (its
// error handler is off).
constexpr double kValueBytes = sizeof(double);
using AllocationCheck = std::function<bool(double bytes)>;

Vector newVector(std::size_t size, const AllocationCheck& mayAllocate)
{
    return Vector(mayAllocate(kValueBytes * static_cast<double>(size)) ? gsl_vector_alloc(size) : nullptr);
}

Matrix newMatrix(std::size_t rows, std::size_t cols, const AllocationCheck& mayAllocate)
{
    const double bytes = kValueBytes * static_cast<double>(rows) * static_cast<double>(cols);
    return Matrix(mayAllocate(bytes) ? gsl_matrix_alloc(rows, cols) : nullptr);
}

// The trust-region workspace: the Jacobian, the solver's decomposition of it
// (or the normal equations) and vectors of n and p.
Workspace newWorkspace(const gsl_multifit_nlinear_parameters& parameters, std::size_t n, std::size_t p,
                       const AllocationCheck& mayAllocate)
{
    const double values = 2.0 * static_cast<double>(n) * static_cast<double>(p) +
                          2.0 * static_cast<double>(p) * static_cast<double>(p) + 16.0 * static_cast<double>(n + p);
    return Workspace(mayAllocate(kValueBytes * values)
                         ? gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, n, p)
                         : nullptr);
}

bool stepConverged(const gsl_vector* dx, const gsl_vector* x, const SolverSettings& settings)
{
    for (std::size_t k = 0; k < x->size; ++k)
        if (!(std::fabs(gsl_vector_get(dx, k)) < settings.epsAbs + settings.epsRel * std::fabs(gsl_vector_get(x, k))))
            return false;
    return true;
}

// A failure of the solver itself, not of the model, counts as no progress.
FitEnd failedEnd(const CallbackData& callback)
{
    if (callback.outOfMemory)
        return FitEnd::outOfMemory;
    return callback.notFinite ? FitEnd::modelNotFinite : FitEnd::noProgress;
}

FitEnd iterate(gsl_multifit_nlinear_workspace* w, const CallbackData& callback, const SolverSettings& settings,
               std::uint64_t& iterations)
{
    while (iterations < settings.maxIter) {
        const int status = gsl_multifit_nlinear_iterate(w);
        ++iterations;
        // GSL takes a trial step that could not be evaluated for one that
        // does not lower χ²: memory that ran out there ends the fit too.
        if (status != GSL_SUCCESS || callback.outOfMemory)
            return failedEnd(callback);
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
    SolverRun run{newWorkspace(parameters, fdf.n, fdf.p, settings.mayAllocate)};
    const auto& callback = *static_cast<const CallbackData*>(fdf.params);
    if (!run.workspace)
        run.end = FitEnd::outOfMemory;
    else if (gsl_multifit_nlinear_init(x, &fdf, run.workspace.get()) != GSL_SUCCESS)
        run.end = callback.outOfMemory ? FitEnd::outOfMemory : FitEnd::modelNotFinite;
    else
        run.end = iterate(run.workspace.get(), callback, settings, iterations);
    return run;
}

// The triangular factor R of J (p×p) by GSL's blocked QR decomposition on
// BLAS level 3; nothing when there is no memory for it. The n×p copy that is
// decomposed goes before the covariance needs its own matrices.
Matrix triangularFactor(const gsl_matrix* J, const AllocationCheck& mayAllocate)
{
    const std::size_t p = J->size2;
    Matrix factors = newMatrix(J->size1, p, mayAllocate);
    Matrix blockReflector = newMatrix(p, p, mayAllocate);
    Matrix r = newMatrix(p, p, mayAllocate);
    if (!factors || !blockReflector || !r)
        return {};
    gsl_matrix_memcpy(factors.get(), J);
    gsl_linalg_QR_decomp_r(factors.get(), blockReflector.get());
    // Below the diagonal of R lie the Householder vectors.
    for (std::size_t i = 0; i < p; ++i)
        for (std::size_t k = 0; k < p; ++k)
            gsl_matrix_set(r.get(), i, k, k < i ? 0.0 : gsl_matrix_get(factors.get(), i, k));
    return r;
}

// GSL's covariance (JᵀJ)⁻¹ comes from a column-pivoted QR decomposition of
// J, one Householder reflection at a time: for ten thousand points and
// hundreds of parameters it takes as long as the whole fit. JᵀJ = RᵀR for
// the triangular factor R of J, so a pivoted decomposition of the p×p R has
// the same factor, pivots and rank as one of J. Nothing when there is no
// memory for it.
std::optional<std::vector<double>> covarianceDiagonal(const gsl_matrix* J, double tolerance,
                                                      const AllocationCheck& mayAllocate)
{
    const std::size_t p = J->size2;
    const Matrix r = triangularFactor(J, mayAllocate);
    Matrix covar = newMatrix(p, p, mayAllocate);
    // gsl_multifit_nlinear_covar decomposes a copy of r in vectors of p of
    // its own, which it does not check.
    const double pivotedCopy = static_cast<double>(p) * static_cast<double>(p + 4);
    if (!r || !covar || !mayAllocate(kValueBytes * pivotedCopy))
        return std::nullopt;
    gsl_multifit_nlinear_covar(r.get(), tolerance, covar.get());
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

double fitMemoryEstimate(std::size_t n, std::size_t p)
{
    const double np = static_cast<double>(n) * static_cast<double>(p);
    const double pp = static_cast<double>(p) * static_cast<double>(p);
    return kValueBytes * (3.0 * np + 6.0 * pp + 16.0 * static_cast<double>(n + p));
}

FitOutcome fitModel(FitModel& model, const FitPoints& points, const SolverSettings& settings)
{
    // The solver's failures are its return codes, not an abort.
    gsl_set_error_handler_off();
    useOneBlasThread();
    const std::size_t p = model.paramCount();
    FitOutcome outcome;
    outcome.end = FitEnd::outOfMemory;
    if (!settings.mayAllocate(fitMemoryEstimate(points.x.size(), p)))
        return outcome;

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
    const Vector x = newVector(p, settings.mayAllocate);
    if (!x)
        return outcome;
    std::ranges::copy(start, x->data);

    const bool cholesky = choleskyPays(fdf.n, p);
    SolverRun run = runSolver(cholesky ? gsl_multifit_nlinear_solver_cholesky : gsl_multifit_nlinear_solver_qr, fdf,
                              x.get(), settings, outcome.iterations);
    if (cholesky && run.end == FitEnd::noProgress)
        run = runSolver(gsl_multifit_nlinear_solver_qr, fdf, gsl_multifit_nlinear_position(run.workspace.get()),
                        settings, outcome.iterations);
    outcome.end = run.end;
    if (outcome.end == FitEnd::outOfMemory)
        return outcome;
    const gsl_vector* reached = gsl_multifit_nlinear_position(run.workspace.get());
    model.setParams(asSpan(reached));
    outcome.chi2 = weightedChi2(model, points);
    if (outcome.end != FitEnd::modelNotFinite) {
        auto diagonal = covarianceDiagonal(gsl_multifit_nlinear_jac(run.workspace.get()), settings.covarTolerance,
                                           settings.mayAllocate);
        if (diagonal)
            outcome.covarianceDiagonal = std::move(*diagonal);
        else
            outcome.end = FitEnd::outOfMemory;
    }
    return outcome;
}

}  // namespace grainex
