#include "fitting/peak_functions.h"

#include <cmath>

namespace grainex {
namespace {

// (sin z − z·cos z)/z², the slope of the sinc peak by its position; it
// tends to z/3 at z = 0 (series z/3 − z³/30 + …), where the quotient loses
// every digit.
double sincSlope(double z)
{
    if (std::fabs(z) < 1e-4)
        return z / 3.0;
    return (std::sin(z) - z * std::cos(z)) / (z * z);
}

}  // namespace

double clGauss::operator()(double x) const
{
    return fgauss(x, p(prm::a), p(prm::b), p(prm::c));
}

double clGauss::deriv(int k, double x) const
{
    switch (k) {
    case prm::a:
        return fgaussDA(x, p(prm::a), p(prm::b), p(prm::c));
    case prm::b:
        return fgaussDB(x, p(prm::a), p(prm::b), p(prm::c));
    case prm::c:
        return fgaussDC(x, p(prm::a), p(prm::b), p(prm::c));
    }
    return 0.0;
}

double clPoly23::operator()(double x) const
{
    return fpoly2(x, p(prm::a), p(prm::b), p(prm::c));
}

double clPoly23::deriv(int k, double x) const
{
    switch (k) {
    case prm::a:
        return x * x;
    case prm::b:
        return x;
    case prm::c:
        return 1.0;
    }
    return 0.0;
}

double clGauss5::operator()(double x) const
{
    const double beta = p(prm::b) * p(prm::e);
    return sqr(p(prm::a)) * p(prm::d) * std::exp(-0.5 * sqr((x - beta) / p(prm::c)));
}

double clGauss5::deriv(int k, double x) const
{
    const double a = p(prm::a), c = p(prm::c), d = p(prm::d);
    const double t = x - p(prm::b) * p(prm::e);
    const double gauss = std::exp(-0.5 * sqr(t / c));
    const double byPosition = a * a * d * gauss * t / (c * c);  // by β
    switch (k) {
    case prm::a:
        return 2.0 * a * d * gauss;
    case prm::b:
        return byPosition * p(prm::e);
    case prm::c:
        return a * a * d * gauss * t * t / (c * c * c);
    case prm::d:
        return a * a * gauss;
    case prm::e:
        return byPosition * p(prm::b);
    }
    return 0.0;
}

double clGauss6::operator()(double x) const
{
    const double beta = p(prm::b) * p(prm::e);
    return p(prm::a) * p(prm::d) * std::exp(-sqr((x - beta) / (p(prm::c) + p(prm::f) * beta)));
}

// The exact partial derivatives of the evaluated form.
double clGauss6::deriv(int k, double x) const
{
    const double a = p(prm::a), d = p(prm::d), f = p(prm::f);
    const double beta = p(prm::b) * p(prm::e);
    const double width = p(prm::c) + f * beta;
    const double t = x - beta;
    const double gauss = std::exp(-sqr(t / width));
    const double cube = width * width * width;
    const double byWidth = a * d * gauss * 2.0 * t * t / cube;
    const double byPosition = a * d * gauss * 2.0 * t * (width + t * f) / cube;
    switch (k) {
    case prm::a:
        return d * gauss;
    case prm::b:
        return byPosition * p(prm::e);
    case prm::c:
        return byWidth;
    case prm::d:
        return a * gauss;
    case prm::e:
        return byPosition * p(prm::b);
    case prm::f:
        return byWidth * beta;
    }
    return 0.0;
}

std::pair<double, double> clGauss6::getDeltaR(double /*correction*/) const
{
    return {p(prm::e), 1.0 - p(prm::b)};
}

double clGaussCA6::operator()(double x) const
{
    const double beta = p(prm::b) * p(prm::e);
    const double width = p(prm::c) + p(prm::f) * beta;
    const double u = sqr((x - beta) / width);
    if (u > kPeakCutOff)
        return 0.0;
    return p(prm::a) * p(prm::d) * std::exp(-u) / width;
}

Support clGaussCA6::support() const
{
    const double beta = p(prm::b) * p(prm::e);
    return cutOffSupport(beta, p(prm::c) + p(prm::f) * beta);
}

std::pair<double, double> clGaussCA6::getDeltaR(double /*correction*/) const
{
    return {p(prm::e), 1.0 - p(prm::b)};
}

double clGauss7::operator()(double x) const
{
    const double beta = p(prm::b) * p(prm::e);
    const double width = p(prm::c) + (p(prm::f) + p(prm::g) * beta) * beta;
    return p(prm::a) * p(prm::d) * std::exp(-sqr((x - beta) / width));
}

double clGauss7::deriv(int k, double x) const
{
    const double a = p(prm::a), d = p(prm::d), f = p(prm::f), g = p(prm::g);
    const double beta = p(prm::b) * p(prm::e);
    const double width = p(prm::c) + (f + g * beta) * beta;
    const double t = x - beta;
    const double gauss = std::exp(-sqr(t / width));
    const double cube = width * width * width;
    const double byWidth = a * d * gauss * 2.0 * t * t / cube;
    const double byPosition = a * d * gauss * 2.0 * t * (width + t * (f + 2.0 * g * beta)) / cube;
    switch (k) {
    case prm::a:
        return d * gauss;
    case prm::b:
        return byPosition * p(prm::e);
    case prm::c:
        return byWidth;
    case prm::d:
        return a * gauss;
    case prm::e:
        return byPosition * p(prm::b);
    case prm::f:
        return byWidth * beta;
    case prm::g:
        return byWidth * beta * beta;
    }
    return 0.0;
}

double clGauss10::operator()(double x) const
{
    const double beta = p(prm::b) * p(prm::e);
    const double position = (p(prm::j) * beta + p(prm::i)) * beta + p(prm::h);
    const double width = p(prm::c) + (p(prm::f) + p(prm::g) * beta) * beta;
    return p(prm::a) * p(prm::d) * std::exp(-sqr((x - position) / width));
}

double clGauss10::deriv(int k, double x) const
{
    const double a = p(prm::a), d = p(prm::d), f = p(prm::f), g = p(prm::g), i = p(prm::i), j = p(prm::j);
    const double beta = p(prm::b) * p(prm::e);
    const double position = (j * beta + i) * beta + p(prm::h);
    const double width = p(prm::c) + (f + g * beta) * beta;
    const double t = x - position;
    const double gauss = std::exp(-sqr(t / width));
    const double byShift = a * d * gauss * 2.0 * t / (width * width);  // by the position
    const double byWidth = byShift * t / width;
    const double byBeta = byShift * (2.0 * j * beta + i) + byWidth * (f + 2.0 * g * beta);
    switch (k) {
    case prm::a:
        return d * gauss;
    case prm::b:
        return byBeta * p(prm::e);
    case prm::c:
        return byWidth;
    case prm::d:
        return a * gauss;
    case prm::e:
        return byBeta * p(prm::b);
    case prm::f:
        return byWidth * beta;
    case prm::g:
        return byWidth * beta * beta;
    case prm::h:
        return byShift;
    case prm::i:
        return byShift * beta;
    case prm::j:
        return byShift * beta * beta;
    }
    return 0.0;
}

void clGauss10Mid::preCalc()
{
    ad_ = p(prm::a) * p(prm::d);
    beta_ = p(prm::b) * p(prm::e);
    s_ = sqr(beta_ - p(prm::j));
    const double s = s_;
    q_ = beta_ * (1.0 + s * (p(prm::f) + s * (p(prm::g) + s * (p(prm::h) + s * p(prm::i)))));
}

double clGauss10Mid::operator()(double x) const
{
    return ad_ * std::exp(-sqr((x - q_) / p(prm::c)));
}

double clGauss10Mid::deriv(int k, double x) const
{
    const double c = p(prm::c), f = p(prm::f), g = p(prm::g), h = p(prm::h), i = p(prm::i);
    const double s = s_;
    const double t = x - q_;
    const double gauss = std::exp(-sqr(t / c));
    const double byPosition = ad_ * gauss * 2.0 * t / (c * c);  // by q
    // q = β·(1 + f·s + g·s² + h·s³ + i·s⁴), s = (β − j)².
    const double qByS = beta_ * (f + s * (2.0 * g + s * (3.0 * h + s * 4.0 * i)));
    const double sByBeta = 2.0 * (beta_ - p(prm::j));
    const double qByBeta = 1.0 + s * (f + s * (g + s * (h + s * i))) + qByS * sByBeta;
    switch (k) {
    case prm::a:
        return p(prm::d) * gauss;
    case prm::b:
        return byPosition * qByBeta * p(prm::e);
    case prm::c:
        return byPosition * t / c;
    case prm::f:
        return byPosition * beta_ * s;
    case prm::g:
        return byPosition * beta_ * s * s;
    case prm::h:
        return byPosition * beta_ * s * s * s;
    case prm::i:
        return byPosition * beta_ * s * s * s * s;
    case prm::j:
        return -byPosition * qByS * sByBeta;
    }
    return 0.0;
}

std::pair<double, double> clGauss10Mid::getDeltaR(double correction) const
{
    return {p(prm::e), 1.0 - q_ / p(prm::e) + correction};
}

double clSinc6::operator()(double x) const
{
    const double scale = p(prm::c) * p(prm::f);
    return p(prm::a) * p(prm::d) * sinc((x - p(prm::b) * p(prm::e)) / scale) / scale;
}

double clSinc6::deriv(int k, double x) const
{
    const double a = p(prm::a), c = p(prm::c), d = p(prm::d), f = p(prm::f);
    const double scale = c * f;
    const double z = (x - p(prm::b) * p(prm::e)) / scale;
    const double byPosition = a * d * sincSlope(z) / (scale * scale);
    switch (k) {
    case prm::a:
        return d * sinc(z) / scale;
    case prm::b:
        return byPosition * p(prm::e);
    case prm::c:
        return -a * d * std::cos(z) / (c * c * f);
    case prm::d:
        return a * sinc(z) / scale;
    case prm::e:
        return byPosition * p(prm::b);
    case prm::f:
        return -a * d * std::cos(z) / (f * f * c);
    }
    return 0.0;
}

double clSinc62::operator()(double x) const
{
    return sqr(clSinc6::operator()(x));
}

}  // namespace grainex
