#include "diffraction/scattering_factor_diagram.h"

namespace grainex {

ResultDiagram scatteringFactorDiagram(const StScatEquPrm& element, const ScatteringFactorSamples& samples)
{
    ResultDiagram d;
    d.series = {samples.s, samples.f, dsLine, clBlack, 1, "scattering factor of " + element.name};
    d.caption = d.series.title;
    d.graphTitle = element.name + " scattering factor vs theta";
    d.axisXTitle = "sin(θ)/λ";
    d.axisYTitle = "fsin(θ)/λ";
    return d;
}

}  // namespace grainex
