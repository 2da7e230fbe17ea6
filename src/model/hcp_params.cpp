/*
 * Completes a close-packed lattice from the values that are known, checks it, and writes it into a
 * grain's parameters or describes those as text. Each pair of known values is first reduced to a
 * and c, from which one helper derives c/a and the cubic parameter, so the four values agree.
 * hcpLatticeFrom itself does not check its input; resolveHcpLattice adds that check for its
 * callers.
 */
#include "model/hcp_params.h"

#include <array>
#include <cmath>
#include <utility>

#include "common/number_text.h"

namespace grainex {
namespace {

const double kTwoRoot3 = 2 * std::sqrt(3.0);

HcpLattice withRatioAndVolume(double a, double c)
{
    return {a, c, c / a, std::cbrt(kTwoRoot3 * a * a * c)};
}

bool positiveAndFinite(const HcpLattice& l)
{
    // Written as !(v > 0) because NaN compares false and would slip through v <= 0.
    for (const double v : {l.a, l.c, l.ca, l.eclp})
        if (!(v > 0) || !std::isfinite(v))
            return false;
    return true;
}

}  // namespace

std::string hcpPrmText(const StHcpPrm& prm)
{
    if (prm.sequence.empty() || !prm.valid)
        return "** hcp stack sequence is empty";
    const std::string eol = "\r\n";
    std::string t = "** hcp stack sequence: " + eol + prm.sequence + eol;
    t += " cross section: " + std::string(prm.circular ? "circ" : "hex") + eol;
    t += " hcp l.p. a: " + num6(prm.a) + eol;
    t += " hcp l.p. c: " + num6(prm.c) + eol;
    t += " hcp c/a: " + num6(prm.c / prm.a) + eol;
    t += " hcp Eclp: " + num6(prm.eclp) + eol;
    t += " hcp u: " + num6(prm.u) + eol;
    return t;
}

HcpLattice hcpLatticeFrom(HcpParam first, double firstValue, HcpParam second, double secondValue)
{
    // Ordering the pair leaves six cases instead of twelve, and first · 4 + second gives each its
    // own number: c with Eclp is 1 · 4 + 3 = 7.
    if (first > second) {
        std::swap(first, second);
        std::swap(firstValue, secondValue);
    }
    const double v1 = firstValue, v2 = secondValue;
    switch (first * 4 + second) {
    case kHcpA * 4 + kHcpC:
        return withRatioAndVolume(v1, v2);
    case kHcpA * 4 + kHcpCa:
        return withRatioAndVolume(v1, v2 * v1);
    case kHcpA * 4 + kHcpEclp:
        // The volume relation solved for c: a = 2 and Eclp = 4 give c = 64 ÷ (2√3 · 4) ≈ 4.619.
        return withRatioAndVolume(v1, v2 * v2 * v2 / (kTwoRoot3 * v1 * v1));
    case kHcpC * 4 + kHcpCa:
        return withRatioAndVolume(v1 / v2, v1);
    case kHcpC * 4 + kHcpEclp:
        return withRatioAndVolume(std::sqrt(v2 * v2 * v2 / (kTwoRoot3 * v1)), v1);
    case kHcpCa * 4 + kHcpEclp: {
        // With c = a · (c/a) the volume relation becomes eclp³ = 2√3 · a³ · (c/a), hence the cube
        // root.
        const double a = v2 * std::cbrt(1 / (kTwoRoot3 * v1));
        return withRatioAndVolume(a, v1 * a);
    }
    default:  // the same parameter twice fixes nothing else
        return {};
    }
}

HcpLattice idealHcpLattice(double eclp)
{
    return {eclp / std::sqrt(2.0), eclp / std::sqrt(3.0), std::sqrt(2.0 / 3.0), eclp};
}

std::optional<HcpLattice> resolveHcpLattice(const HcpLatticeValues& given, std::string& error)
{
    std::array<std::pair<HcpParam, double>, 4> known{};
    std::size_t count = 0;
    // Each parameter is listed once, so two entries in known are two different parameters, as
    // hcpLatticeFrom requires.
    for (const auto& [param, value] : {std::pair{kHcpA, given.a}, std::pair{kHcpC, given.c},
                                       std::pair{kHcpCa, given.ca}, std::pair{kHcpEclp, given.eclp}})
        if (value)
            known[count++] = {param, *value};

    HcpLattice lattice;
    // Three or four values are refused even if they agree, since they could contradict one
    // another.
    if (count == 1 && known[0].first == kHcpEclp)
        lattice = idealHcpLattice(known[0].second);
    else if (count == 2)
        lattice = hcpLatticeFrom(known[0].first, known[0].second, known[1].first, known[1].second);
    else {
        error = "two of the hcp parameters Eclp, a, c and c/a fix the others, or Eclp alone the ideal stacking";
        return std::nullopt;
    }
    if (!positiveAndFinite(lattice)) {
        error = "the hcp parameters should be greater than 0";
        return std::nullopt;
    }
    return lattice;
}

// The numbers keep full precision while the texts are rounded, so a text parsed back can differ
// slightly from its number. The sequence, u and valid are not touched and remain the caller's to
// set.
void setHcpLattice(StHcpPrm& prm, const HcpLattice& lattice)
{
    prm.a = lattice.a;
    prm.c = lattice.c;
    prm.eclp = lattice.eclp;
    prm.aText = float2str(lattice.a);
    prm.cText = float2str(lattice.c);
    prm.caText = float2str(lattice.ca);
    prm.eclpText = float2str(lattice.eclp);
}

}  // namespace grainex
