#include "fitting/envelope_functions.h"

#include <algorithm>
#include <cmath>

namespace grainex {
namespace {

// The part of support with x ≤ D; a diameter that is NaN cuts nothing off.
Support upToDiameter(Support support, double diam)
{
    if (!std::isnan(diam))
        support.to = std::min(support.to, diam);
    return support;
}

}  // namespace

double clPolyGauss14::operator()(double /*x*/) const
{
    return 0.0;
}

std::pair<double, double> clPolyGauss14::getDeltaR(double correction) const
{
    return {p(prm::e), correction + 1.0 - p(prm::b)};
}

double clPolyGauss14::envelopePolynomial(double y) const
{
    return y * (1.0 + y * (p(prm::i) + y * (p(prm::j) + y * (p(prm::k) + y * p(prm::l)))));
}

double clPolyGauss14::envelopedGaussian(double x, double& width) const
{
    const double beta = p(prm::b) * p(prm::e);
    width = p(prm::c) + p(prm::f) * beta;
    const double u = sqr((x - beta) / width);
    const double diam = diameter();
    if (u > kPeakCutOff || x > diam)
        return 0.0;
    return p(prm::a) * p(prm::d) * (x - diam) * (envelopePolynomial(x) - envelopePolynomial(diam)) * std::exp(-u);
}

void clPolyGauss14::addEnvelopedGaussians(std::span<const double> x, std::span<double> sums, bool perWidth) const
{
    // The operations of envelopedGaussian in its order, so every value is
    // the same to the last bit; locals, because the sums could alias the
    // parameter cells for all the compiler knows.
    const double beta = p(prm::b) * p(prm::e);
    const double width = p(prm::c) + p(prm::f) * beta;
    const double diam = diameter();
    const double scale = p(prm::a) * p(prm::d);
    const double pi = p(prm::i), pj = p(prm::j), pk = p(prm::k), pl = p(prm::l);
    const auto envelope = [=](double y) { return y * (1.0 + y * (pi + y * (pj + y * (pk + y * pl)))); };
    const double envelopeAtDiameter = envelope(diam);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double u = sqr((x[i] - beta) / width);
        // A point beyond the cut-off adds 0, which leaves any sum as it is.
        if (u > kPeakCutOff || x[i] > diam)
            continue;
        const double peak = scale * (x[i] - diam) * (envelope(x[i]) - envelopeAtDiameter) * std::exp(-u);
        sums[i] += perWidth ? peak / width : peak;
    }
}

Support clPolyGauss14::envelopedSupport() const
{
    const double beta = p(prm::b) * p(prm::e);
    return upToDiameter(cutOffSupport(beta, p(prm::c) + p(prm::f) * beta), diameter());
}

double clPolyGauss14v::operator()(double x) const
{
    double width = 0.0;
    return envelopedGaussian(x, width);
}

void clPolyGauss14v::addValues(std::span<const double> x, std::span<double> sums) const
{
    addEnvelopedGaussians(x, sums, false);
}

double clPolyGauss14v::getAmp() const
{
    const double beta = p(prm::b) * p(prm::e);
    const double diam = diameter();
    return p(prm::a) * p(prm::d) * (beta - diam) * (envelopePolynomial(beta) - envelopePolynomial(diam));
}

void clPolyGauss14CAv::addValues(std::span<const double> x, std::span<double> sums) const
{
    addEnvelopedGaussians(x, sums, true);
}

double clPolyGauss14CAv::operator()(double x) const
{
    double width = 0.0;
    const double peak = envelopedGaussian(x, width);
    return peak / width;
}

double clBaseLine14v::operator()(double x) const
{
    const double diam = diameter();
    if (x > diam)
        return 0.0;
    return p(prm::a) * x * (x - diam) * (envelopePolynomial(x) - envelopePolynomial(diam));
}

Support clBaseLine14v::support() const
{
    return upToDiameter({}, diameter());
}

double clBackground20::operator()(double x) const
{
    const double b = p(prm::b);
    return 5.0 / 32.0 * p(prm::a) * x * sqr(2.0 * b - x) * (4.0 * b + x) / std::pow(b, 5);
}

double clBackground20::deriv(int k, double x) const
{
    const double b = p(prm::b);
    switch (k) {
    case prm::a:
        return 5.0 / 32.0 * x * sqr(2.0 * b - x) * (4.0 * b + x) / std::pow(b, 5);
    case prm::b:
        // d/db of (2b − x)²·(4b + x)/b⁵ = (2b − x)·(5x² + 10b·x − 16b²)/b⁶.
        return 5.0 / 32.0 * p(prm::a) * x * (2.0 * b - x) * (5.0 * x * x + 10.0 * b * x - 16.0 * b * b) /
               std::pow(b, 6);
    }
    return 0.0;
}

double clBaseL8::operator()(double x) const
{
    const double t = 0.5 * x / p(prm::h);
    double polynomial = 0.0;
    double coefficientSum = 0.0;
    for (int k = prm::g; k >= prm::a; --k) {
        polynomial = (polynomial + p(k)) * t;
        coefficientSum += p(k);
    }
    return x * (polynomial - coefficientSum);
}

double clBaseL9::operator()(double x) const
{
    return p(prm::i) * clBaseL8::operator()(x);
}

double clBaseL8v::operator()(double x) const
{
    double polynomial = 0.0;
    for (int k = prm::g; k >= prm::b; --k)
        polynomial = polynomial * x + p(k);
    return p(prm::a) * (x - 2.0 * p(prm::h)) * polynomial;
}

}  // namespace grainex
