#pragma once
// The engine's own diagram: the fitted points and the model in gnuplot,
// when a display is there to show it.
#include <ostream>

#include "fitrunner/engine_run.h"

namespace grainex {

// Starts "gnuplot -persist" and hands it the points and the model; says on
// console why when there is no display or gnuplot does not start.
void showInGnuplot(const EngineReport& report, std::ostream& console);

}  // namespace grainex
