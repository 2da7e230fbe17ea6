#pragma once
// Paints the plot control on a canvas: white background, then for every
// panel with series its axes, ticks, labels, grid, the visible series in
// their styles, the title, the legend and the hints. A series far longer than
// the panel is wide is reduced per pixel column (first, lowest, highest,
// last point), which draws the same picture as the full polyline.
#include "plot/canvas.h"
#include "plot/graph2d.h"

namespace grainex {

// Updates each panel's axis limits and transformation as it paints, then
// fires onPaint.
void paintGraph(Graph2D& graph, Canvas& canvas);

}  // namespace grainex
