#pragma once
// Fit functions: the peak and baseline formulas a fit model is summed from,
// one peak per PDH/RDH distance plus an optional baseline. Parameters are
// named by letters, a = parameter 0 up to n = parameter 13. A function reads
// every parameter through a slot that points to a cell of its own fitted
// values, of its constants, or of a store of common values that several
// functions share by reference (a coupled start value is one cell for all
// peaks, so fitting it moves every peak at once).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/square.h"

namespace grainex {

inline constexpr int kMaxFitParams = 14;

// Beyond u = ((x − β)/w)² = 15 a Gaussian peak counts as 0: exp(−15) is
// below 1e-6 of its height.
inline constexpr double kPeakCutOff = 15.0;

// Parameter numbers by letter.
namespace prm {
inline constexpr int a = 0, b = 1, c = 2, d = 3, e = 4, f = 5, g = 6, h = 7, i = 8, j = 9, k = 10, l = 11, m = 12,
                     n = 13;
}  // namespace prm

// The letter of parameter k: 'a' + k.
inline char paramLetter(int k)
{
    return static_cast<char>('a' + k);
}

// sin(x)/x, and 1 at x = 0.
double sinc(double x);
// The Gaussian a·exp(−0.5·((x − b)/c)²) and its derivatives by a, b and c.
double fgauss(double x, double a, double b, double c);
double fgaussDA(double x, double a, double b, double c);
double fgaussDB(double x, double a, double b, double c);
double fgaussDC(double x, double a, double b, double c);
// The parabola (a·x + b)·x + c.
inline double fpoly2(double x, double a, double b, double c)
{
    return (a * x + b) * x + c;
}

// The closed interval of x outside which a function is exactly 0: where a
// peak is cut off, nothing is evaluated. The whole line by default.
struct Support {
    double from = -std::numeric_limits<double>::infinity();
    double to = std::numeric_limits<double>::infinity();
};

// The support of a Gaussian peak at position beta of width w, cut off beyond
// u = ((x − beta)/w)² = kPeakCutOff: a little wider than that, so that the
// rounding of u never puts a point with u ≤ kPeakCutOff outside. The whole
// line when beta or w is not finite or w is 0, where u decides nothing.
Support cutOffSupport(double beta, double width);

// The common values: start values shared by reference among functions. The
// caller owns the store and keeps it alive while functions are bound to it;
// its cells keep their addresses for the store's whole life, also when the
// store is moved.
class CommonValues {
public:
    CommonValues() = default;
    explicit CommonValues(std::span<const double> values);

    std::size_t size() const { return size_; }
    double& operator[](std::size_t i) { return cells_[i]; }
    double operator[](std::size_t i) const { return cells_[i]; }

private:
    std::unique_ptr<double[]> cells_;
    std::size_t size_ = 0;
};

// How one parameter of a function is bound.
struct ParamBinding {
    // The fit changes the parameter.
    bool fitted = false;
    // The parameter is this cell of the common values rather than a cell of
    // the function's own.
    std::optional<std::size_t> common;
    // The start value of a parameter of its own, fitted or constant.
    double value = 0.0;
};

// What a parameter is to the fit, as the console listing names it.
enum class ParamRole { fit, fitCommon, constant };

class clFunction {
public:
    virtual ~clFunction() = default;
    clFunction(const clFunction&) = delete;
    clFunction& operator=(const clFunction&) = delete;

    int paramCount() const { return static_cast<int>(slots_.size()); }
    const std::string& formula() const { return formula_; }

    // Binds the parameters, one binding each in parameter order. False, and
    // nothing changes, when the count differs from the parameter count or a
    // common cell is missing from common.
    bool bind(std::span<const ParamBinding> bindings, CommonValues* common);
    // The parameters whose bit is set in mode are fitted, starting at 0; the
    // others are constants taken in their parameter order from constants
    // (missing ones are 0). Mode 0 makes every parameter a constant: how a
    // result record or a set of start values becomes a function.
    void config(std::uint32_t mode, std::span<const double> constants);

    // Bit k set: parameter k is fitted (fit mask), shared (common mask).
    std::uint32_t fitMask() const { return fitMask_; }
    std::uint32_t commonMask() const { return commonMask_; }
    ParamRole role(int k) const;

    // The parameters fitted on their own (not shared), in parameter order.
    std::span<const double> fitParams() const { return fitted_; }
    void setFitParam(std::span<const double> values);
    // All parameters in parameter order, through the slots (a shared value
    // written here changes every function bound to it).
    void setParams(std::span<const double> values);
    std::vector<double> getParams() const;

    // Call after the parameters change, before evaluating.
    virtual void preCalc() {}
    // The function at x.
    virtual double operator()(double x) const = 0;
    // The partial derivative by parameter k at x: analytic where the formula
    // declares one, else 0.
    virtual double deriv(int k, double x) const;
    // Where the function may differ from 0 (after preCalc).
    virtual Support support() const { return {}; }

    // The amplitude of the peak (0 for functions that are not peaks).
    virtual double getAmp() const { return 0.0; }
    // The distance of the peak and its relative deviation for the δ(r)
    // diagram, given the diagram's δ(r) correction.
    virtual std::pair<double, double> getDeltaR(double /*correction*/) const { return {0.0, 0.0}; }

    // "parameters: ", then per parameter its letter, "=", the value, a TAB and
    // its role ("fit common", "fit" or "const").
    void dispPrm(std::ostream& out) const;

protected:
    clFunction(int paramCount, std::string formula);
    double p(int k) const { return *slots_[static_cast<std::size_t>(k)]; }

private:
    std::vector<double*> slots_;
    std::vector<double> fitted_;
    std::vector<double> constants_;
    std::uint32_t fitMask_ = 0;
    std::uint32_t commonMask_ = 0;
    std::string formula_;
};

}  // namespace grainex
