#pragma once
// The diagram windows that show the main window's results: the histograms,
// the diffraction pattern with its thermal diffuse scattering, G(r) and δ(r).
// Each function turns the current data into descriptions of the windows to
// open, in opening order: the series with its style, colour and pen, titles,
// margins, tick format, grid, the description text of the window's log, where
// the window goes and its entry in "Windows" → "Show diagram".
//
// Every window takes the diagram counter once: its series is titled
// "diagram: " and the counter, then the counter grows by one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diffraction/gr.h"
#include "diffraction/pattern.h"
#include "histogram/res_pdh.h"
#include "model/grain_model.h"
#include "plot/diagram_description.h"

namespace grainex {

// What an empty result gives instead of a window.
inline constexpr const char* kNoPdhMessage = "PDH results size=0";
inline constexpr const char* kNoPatternMessage = "Diffraction pattern size=0";
inline constexpr const char* kNoGrMessage = "G(r) function size=0";

// The diagrams of one command, or the reason there are none.
struct ResultDiagrams {
    std::vector<ResultDiagram> windows;
    std::string refusal;  // empty when there are windows
};

// What the descriptions say of the model the results belong to.
struct ModelDescription {
    StGrainPrm grain;           // its atom names label the diagrams
    std::string structureName;  // the lattice generator's name ("fcc", "zinc blende", "xyz"); empty: not known
    // With the grain's, their text forms open every log.
    StHcpPrm hcp;
    ShellList shells;
    StVibPrm vib;
};
ModelDescription describeModel(const GrainModel& model);

// The choices of the calculation panel the pattern diagram follows.
struct PatternView {
    bool angle = true;     // "Angle(2θ) ": 2θ in degrees; "Q(1/Å)  " otherwise
    bool sNorm = true;     // "S": the normalised intensity; "I" otherwise
    bool tds = false;      // the "TDS" box is enabled and checked
    double sigma = 0.125;  // "std. dev." of the thermal displacements, Å
    bool showTdsDiagram = false;
};

// One window per histogram of the result, each 32 pixels further right and
// down than the one before; listed with the counter before it grows.
ResultDiagrams histogramDiagrams(const StResPdh& pdh, const ModelDescription& model, std::uint64_t counter);

// The thermal diffuse background when it is asked for, then the pattern; both
// captioned as their series and listed with the counter after it has grown.
ResultDiagrams patternDiagrams(const StDiffPattern& pattern, const ModelDescription& model, const PatternView& view,
                               std::uint64_t counter);

// diffPrm: the parameters of the pattern G(r) was transformed from.
ResultDiagrams grDiagram(const StGrRes& gr, const StDiffPrm& diffPrm, const ModelDescription& model,
                         std::uint64_t counter);

// δ(r) is the first histogram of its result.
ResultDiagrams deltaDiagram(const StResPdh& delta, const ModelDescription& model, std::uint64_t counter);

}  // namespace grainex
