#pragma once
// The description of one diagram window: its series with style, colour and
// pen, titles, margins, tick format, grid, the text of the window's log, where
// the window goes and its entry in "Windows" → "Show diagram". The desktop
// program and the batch plotter fill their plot controls from it alike.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plot/graph2d.h"

namespace grainex {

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

// Puts the description's series and settings into the panel at row and col
// (from 1) of the control's grid; the caption, the log, the placement and the
// menu entry are the window's.
void fillGraph(const ResultDiagram& diagram, Graph2D& graph, int row = 1, int col = 1);

}  // namespace grainex
