#pragma once
// The diagram of an element's atomic scattering factor that "Atom properties"
// plots.
#include "diffraction/scat_factors.h"
#include "plot/diagram_description.h"

namespace grainex {

// f against s = sin θ/λ of the samples, captioned as its series.
ResultDiagram scatteringFactorDiagram(const StScatEquPrm& element, const ScatteringFactorSamples& samples);

}  // namespace grainex
