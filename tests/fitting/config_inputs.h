#pragma once
// The fitting window's inputs behind the configuration fixtures
// (tests/fixtures/conffit/).
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "fitting/fit_config_read.h"
#include "fitting/fit_config_write.h"
#include "fitting/fit_model.h"

namespace grainex::testing {

inline void setField(std::array<ParamField, kMaxFitParams>& fields, int k, const char* text, bool fittable,
                     bool coupled)
{
    fields[static_cast<std::size_t>(k)] = {text, fittable, coupled};
}

// Poly*Gauss page: a, b, c, p1 and D/2 fitted and coupled, p3 coupled and held;
// the hidden g, h (with p1's flags) and m are coupled and fittable too, and
// must neither enter the common list nor shift the references after them.
// Peak 2 releases its scale, peak 3 its position and width.
inline FitConfigInput polyGaussInput()
{
    FitConfigInput input;
    input.maxIter = "1e1";
    input.epsAbs = "1e-3";
    input.epsRel = "1e-3";
    input.maxConv = "0";
    input.linearWeights = true;
    input.weightA = "-0.05";
    input.weightB = "1.1";
    input.from = "2";
    input.to = "3.1";
    auto& fields = input.polyGaussFields;
    setField(fields, prm::a, "0.1", true, true);
    setField(fields, prm::b, "1", true, true);
    setField(fields, prm::c, "0.125", true, true);
    setField(fields, prm::f, "0", false, false);
    setField(fields, prm::g, "250", true, true);
    setField(fields, prm::h, "-1500", true, true);
    setField(fields, prm::i, "0.01", true, true);
    setField(fields, prm::j, "0.03", false, false);
    setField(fields, prm::k, "0", false, true);
    setField(fields, prm::l, "0", false, false);
    setField(fields, prm::m, "2", true, true);
    setField(fields, prm::n, "10", true, true);
    input.baseline = BaselinePage::poly7;
    input.poly7 = {"1e-5", true};
    input.r = {1.5, 1.75, 2.5, 2.8, 3.35, 3.36, 4.0};
    input.n = {10, 2.0 / 3.0, 1.25, 0.5, 1, 7, 1};
    input.releases.resize(input.r.size());
    input.releases[2].scale = true;
    input.releases[2].scaleValue = 0.3;
    input.releases[3].position = true;
    input.releases[3].positionValue = 1.01234567891234;
    input.releases[3].width = true;
    input.releases[3].widthValue = 0.2;
    input.window = peakWindow(input.r, 2.0, 3.1);
    return input;
}

// Gauss page, constant-area peaks: b, c and f coupled (f held), the page's
// δ(r) fields g … j coupled as well; peak 0 releases its scale (not coupled:
// its common bit stays clear) and its width.
inline FitConfigInput gaussInput()
{
    FitConfigInput input;
    input.maxIter = "10";
    input.epsAbs = "1e-3";
    input.epsRel = "1e-4";
    input.maxConv = "0";
    input.from = "0";
    input.to = "3";
    input.page = PeakPage::gauss;
    input.shape = PeakShape::constantArea;
    auto& fields = input.gaussFields;
    setField(fields, prm::a, "1", true, false);
    setField(fields, prm::b, "1", true, true);
    setField(fields, prm::c, "0.0625", true, true);
    setField(fields, prm::f, "0", false, true);
    for (const int k : {prm::g, prm::h, prm::i, prm::j})
        setField(fields, k, "7.5", true, true);
    input.baseline = BaselinePage::sphere;
    input.sphere = {"-10", true, "9", true};
    input.r = {2.5, 3.5};
    input.n = {4, 6};
    input.releases = {PeakRelease{.scale = true, .width = true, .scaleValue = 2.5, .widthValue = 0.07}};
    input.window = peakWindow(input.r, 0.0, 3.0);
    return input;
}

// What the engine gets from the window's input: written, then read back.
inline FitModel modelOf(const FitConfigInput& input)
{
    std::ostringstream out;
    writeFitConfig(out, input);
    FitConfig config;
    ConfigError error;
    EXPECT_TRUE(readFitConfig(out.str(), config, error)) << error.message() << ": " << error.detail;
    return FitModel(config);
}

}  // namespace grainex::testing
