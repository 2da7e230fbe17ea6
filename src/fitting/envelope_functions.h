#pragma once
// Peaks under a polynomial envelope and the baselines. The RDH of a grain of
// diameter D = 2·n falls to 0 at D; the envelope (x − D)·(Q(x) − Q(D)) with
// Q(y) = y + i·y² + j·y³ + k·y⁴ + l·y⁵ follows that fall. The parameters g, h
// and m of the 14-parameter functions are carried but not used.
#include <string>

#include "fitting/fit_function.h"

namespace grainex {

// The common base of the 14-parameter peaks; its own value is 0.
class clPolyGauss14 : public clFunction {
public:
    explicit clPolyGauss14(std::string formula = {}) : clFunction(14, std::move(formula)) {}
    double operator()(double x) const override;
    // (e, correction + 1 − b): the distance and its relative shift.
    std::pair<double, double> getDeltaR(double correction) const override;

protected:
    double envelopePolynomial(double y) const;  // Q(y)
    double diameter() const { return 2.0 * p(prm::n); }
    // The support of envelopedGaussian: u ≤ 15 and x ≤ D.
    Support envelopedSupport() const;
    // With β = b·e, w = c + f·β and u = ((x − β)/w)²: the peak under the
    // envelope a·d·(x − D)·(Q(x) − Q(D))·exp(−u), 0 beyond u = 15 (where it
    // counts as cut off) and beyond D. width receives w.
    double envelopedGaussian(double x, double& width) const;
    // Adds envelopedGaussian at each x to sums, divided by w when perWidth:
    // the same values, with the parameters, w and Q(D) taken once.
    void addEnvelopedGaussians(std::span<const double> x, std::span<double> sums, bool perWidth) const;
};

// The RDH peak under the envelope (envelopedGaussian).
class clPolyGauss14v : public clPolyGauss14 {
public:
    using clPolyGauss14::clPolyGauss14;
    double operator()(double x) const override;
    Support support() const override { return envelopedSupport(); }
    void addValues(std::span<const double> x, std::span<double> sums) const override;
    // The envelope at the peak centre: a·d·(β − D)·(Q(β) − Q(D)).
    double getAmp() const override;
};

// The constant-area form: the peak under the envelope divided by its width w.
class clPolyGauss14CAv : public clPolyGauss14 {
public:
    using clPolyGauss14::clPolyGauss14;
    double operator()(double x) const override;
    Support support() const override { return envelopedSupport(); }
    void addValues(std::span<const double> x, std::span<double> sums) const override;
};

// The baseline under the envelope: a·x·(x − D)·(Q(x) − Q(D)), 0 beyond D.
class clBaseLine14v : public clPolyGauss14 {
public:
    using clPolyGauss14::clPolyGauss14;
    double operator()(double x) const override;
    Support support() const override;
};

// The baseline of a sphere of diameter 2b, its pair distance distribution:
// (5/32)·a·x·(2b − x)²·(4b + x)/b⁵.
class clBackground20 : public clFunction {
public:
    explicit clBackground20(std::string formula = {}) : clFunction(2, std::move(formula)) {}
    double operator()(double x) const override;
    double deriv(int k, double x) const override;
};

// With t = 0.5·x/h and R(t) = a·t + b·t² + … + g·t⁷: x·(R(t) − (a + b + … + g)).
// Its derivatives are 0.
class clBaseL8 : public clFunction {
public:
    explicit clBaseL8(std::string formula = {}) : clBaseL8(8, std::move(formula)) {}
    double operator()(double x) const override;

protected:
    clBaseL8(int paramCount, std::string formula) : clFunction(paramCount, std::move(formula)) {}
};

// i times the clBaseL8 value.
class clBaseL9 : public clBaseL8 {
public:
    explicit clBaseL9(std::string formula = {}) : clBaseL8(9, std::move(formula)) {}
    double operator()(double x) const override;
};

// a·(x − 2h)·(b + c·x + d·x² + e·x³ + f·x⁴ + g·x⁵). Its derivatives are 0.
class clBaseL8v : public clFunction {
public:
    explicit clBaseL8v(std::string formula = {}) : clFunction(8, std::move(formula)) {}
    double operator()(double x) const override;
};

}  // namespace grainex
