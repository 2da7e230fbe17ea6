#pragma once
// Where fit functions come from: the factories that give each function its
// formula label, the engine names of the configuration file, and the choice
// of peak and baseline function by the fitting window's pages.
#include <memory>
#include <optional>
#include <string_view>

#include "fitting/fit_function.h"

namespace grainex {

// Each creates one function with zeroed parameters and its formula label (a
// display text; the labels of the Gauss5, Gauss6 and GaussCA6 peaks show an
// older form of their formulas).
std::unique_ptr<clFunction> funcGauss5();
std::unique_ptr<clFunction> funcGauss6();
std::unique_ptr<clFunction> funcGauss7();
std::unique_ptr<clFunction> funcGauss10();
std::unique_ptr<clFunction> funcGauss10Mid();
std::unique_ptr<clFunction> funcSinc6();
std::unique_ptr<clFunction> funcGaussCA6();
std::unique_ptr<clFunction> funcPolyGauss14();
std::unique_ptr<clFunction> funcPolyGauss14v();
std::unique_ptr<clFunction> funcPolyGaussCA14v();
// The baselines of a fit's results, labelled as the result list shows them.
std::unique_ptr<clFunction> funcBackground20();
std::unique_ptr<clFunction> funcBaseLine14v();

// The function an engine name stands for: the names of the configuration
// file's blocks ("polygaussv", "polygaussvca", "gaussian", "gaussianCA",
// "background", "baselinev") and the fifteen names of the function list
// ("gaussian3" … "polygaussvca14"); nothing for any other name.
std::unique_ptr<clFunction> makeFunction(std::string_view engineName);

// The peak-shape pages of the fitting window, its peak-shape box and its
// baseline pages.
enum class PeakPage { polyGauss, gauss };  // "Poly*Gauss (RDH)", "Gauss (PDH)"
enum class PeakShape { gaussian, constantArea };
enum class BaselinePage { off, sphere, poly7 };

struct FunctionChoice {
    std::string_view engineName;
    int paramCount;
    std::unique_ptr<clFunction> (*make)();
};

// The peak function of a page and shape: "polygaussv" (14 parameters) or
// "polygaussvca" on the Poly*Gauss page, "gaussian" (6) or "gaussianCA" on
// the Gauss page.
FunctionChoice peakFunctionChoice(PeakPage page, PeakShape shape);
// "background" (2 parameters) for the sphere, "baselinev" (14) for Poly 7;
// nothing when the baseline is off.
std::optional<FunctionChoice> baselineFunctionChoice(BaselinePage page);

}  // namespace grainex
