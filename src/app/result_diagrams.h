#pragma once
// The diagram windows that show the main window's results: the histograms,
// the diffraction pattern with its thermal diffuse scattering, G(r) and δ(r).
// Each function turns the current data into descriptions of the windows to
// open, in opening order: the series with its style, colour and pen, titles,
// margins, tick format, grid, the description text of the window's log, where
// the window goes and its entry in "Windows" → "Show diagram". The desktop
// program and the batch plotter fill their plot controls from them alike.
//
// Every window takes the diagram counter once: its series is titled
// "diagram: " and the counter, then the counter grows by one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diffraction/gr.h"
#include "diffraction/pattern.h"
#include "diffraction/scat_factors.h"
#include "histogram/res_pdh.h"
#include "model/grain_model.h"
#include "plot/graph2d.h"

namespace grainex {

// What an empty result gives instead of a window.
inline constexpr const char* kNoPdhMessage = "PDH results size=0";
inline constexpr const char* kNoPatternMessage = "Diffraction pattern size=0";
inline constexpr const char* kNoGrMessage = "G(r) function size=0";

struct DiagramSeries {
    std::vector<double> x, y;
    diagramStyle style = dsLine;
    TColor color = clBlack;
    unsigned penWidth = 1;
    std::string title;
};

struct ResultDiagram {
    std::optional<std::string> caption;  // none: the window keeps its own ("Diagram")
    DiagramSeries series;
    std::string graphTitle, axisXTitle, axisYTitle;
    stMargin margin;
    std::optional<FloatFormat> tickFormat;  // none: the control's class-wide format stays as it is
    bool gridOn = false;
    // Goes into the window's log before the series is inserted, so that the
    // series title takes the log's first line, "** Title: …".
    std::string logText;
    // Pixels right and down from the main window's top-left corner; none: the
    // window is centred on the main window.
    std::optional<int> offset;
    std::optional<std::uint64_t> showDiagramNumber;  // its number in "Show diagram"; none: not listed
    std::uint64_t counterAfter = 0;                  // the diagram counter once the window is made
};

// The diagrams of one command, or the reason there are none.
struct ResultDiagrams {
    std::vector<ResultDiagram> windows;
    std::string refusal;  // empty when there are windows
};

// What the descriptions say of the model the results belong to.
struct ModelDescription {
    StGrainPrm grain;           // its text form opens every log; its atom names label the diagrams
    std::string structureName;  // the lattice generator's name ("fcc", "zinc blende", "xyz"); empty: not known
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

// The "Plot" of "Atom properties": f against s = sin θ/λ of the samples,
// captioned as its series.
ResultDiagram scatteringFactorDiagram(const StScatEquPrm& element, const ScatteringFactorSamples& samples);

// Puts the description's series and settings into the panel at row and col
// (from 1) of the control's grid; the caption, the log, the placement and the
// menu entry are the window's.
void fillGraph(const ResultDiagram& diagram, Graph2D& graph, int row = 1, int col = 1);

}  // namespace grainex
