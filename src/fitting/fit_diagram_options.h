#pragma once
// The fit diagram a fit or preview gets: its range and baseline from what it
// ran with, the rest from the after-fit choices of the fitting window.
#include <string>

#include "fitting/fit_diagram.h"
#include "fitting/fit_params.h"
#include "fitting/fit_settings.h"

namespace grainex {

// A baseline page was active: the last function of the fit is its baseline.
bool withBaseline(const FitRunRecord& run);

// False, with the reason, when "points per unit" is not a whole number.
// The original data (and with them the error curve) need measured points.
bool afterFitDiagramOptions(const AfterFitSettings& afterFit, const FitRunRecord& run, bool measured,
                            FitDiagramOptions& options, std::string& error);

// "δ(r) correction" as a number; false, with the reason, otherwise.
bool deltaRCorrection(const AfterFitSettings& afterFit, double& correction, std::string& error);

}  // namespace grainex
