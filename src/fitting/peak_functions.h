#pragma once
// Peak functions of Gaussian and sinc form. In the peaks of a histogram fit d
// is the PDH/RDH height and e the distance of the peak, b the relative
// lattice parameter, so β = b·e is the peak position.
#include <string>

#include "fitting/fit_function.h"

namespace grainex {

// a·exp(−0.5·((x − b)/c)²).
class clGauss : public clFunction {
public:
    explicit clGauss(std::string formula = {}) : clFunction(3, std::move(formula)) {}
    double operator()(double x) const override;
    double deriv(int k, double x) const override;
};

// (a·x + b)·x + c.
class clPoly23 : public clFunction {
public:
    explicit clPoly23(std::string formula = {}) : clFunction(3, std::move(formula)) {}
    double operator()(double x) const override;
    double deriv(int k, double x) const override;
};

// a²·d·exp(−0.5·((x − β)/c)²).
class clGauss5 : public clFunction {
public:
    explicit clGauss5(std::string formula = {}) : clFunction(5, std::move(formula)) {}
    double operator()(double x) const override;
    double deriv(int k, double x) const override;
};

// a·d·exp(−((x − β)/(c + f·β))²): the width grows with the distance.
class clGauss6 : public clFunction {
public:
    explicit clGauss6(std::string formula = {}) : clFunction(6, std::move(formula)) {}
    double operator()(double x) const override;
    double deriv(int k, double x) const override;
    std::pair<double, double> getDeltaR(double correction) const override;
};

// The constant-area form of clGauss6: a·d·exp(−u)/w with w = c + f·β and
// u = ((x − β)/w)², 0 beyond u = 15. Its derivatives are 0.
class clGaussCA6 : public clFunction {
public:
    explicit clGaussCA6(std::string formula = {}) : clFunction(6, std::move(formula)) {}
    double operator()(double x) const override;
    Support support() const override;
    std::pair<double, double> getDeltaR(double correction) const override;
};

// a·d·exp(−((x − β)/(c + f·β + g·β²))²).
class clGauss7 : public clFunction {
public:
    explicit clGauss7(std::string formula = {}) : clFunction(7, std::move(formula)) {}
    double operator()(double x) const override;
    double deriv(int k, double x) const override;
};

// a·d·exp(−((x − (j·β + i)·β − h)/(c + f·β + g·β²))²): a position shifted
// by a parabola in β.
class clGauss10 : public clFunction {
public:
    explicit clGauss10(std::string formula = {}) : clFunction(10, std::move(formula)) {}
    double operator()(double x) const override;
    double deriv(int k, double x) const override;
};

// a·d·exp(−((x − q)/c)²) with q = β·(1 + f·s + g·s² + h·s³ + i·s⁴) and
// s = (β − j)²: a position shifted by an even polynomial about j. preCalc
// caches q. The derivatives by d and e are 0.
class clGauss10Mid : public clFunction {
public:
    explicit clGauss10Mid(std::string formula = {}) : clFunction(10, std::move(formula)) {}
    void preCalc() override;
    double operator()(double x) const override;
    double deriv(int k, double x) const override;
    std::pair<double, double> getDeltaR(double correction) const override;

private:
    double ad_ = 0;    // a·d
    double beta_ = 0;  // β
    double s_ = 0;     // (β − j)²
    double q_ = 0;     // the shifted position
};

// a·d·sin((x − β)/(c·f))/(x − β), which is a·d/(c·f) at x = β.
class clSinc6 : public clFunction {
public:
    explicit clSinc6(std::string formula = {}) : clFunction(6, std::move(formula)) {}
    double operator()(double x) const override;
    double deriv(int k, double x) const override;
};

// The square of the clSinc6 value. Its derivatives are those of clSinc6, not
// of the square.
class clSinc62 : public clSinc6 {
public:
    using clSinc6::clSinc6;
    double operator()(double x) const override;
};

}  // namespace grainex
