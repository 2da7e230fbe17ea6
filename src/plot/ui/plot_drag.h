#pragma once
// Dragging a plot from one window onto another: the drag carries a MIME type
// of its own that names the source plot within this process, so that a drop
// takes series only from a plot that still exists here.
#include <QMimeData>

#include "plot/ui/tgraph2d.h"

namespace grainex::ui {

inline constexpr char kPlotMimeType[] = "application/x-grainex-plot";

// The drag data of a plot: this process's id and the plot's address.
QMimeData* plotMimeData(const TGraph2D& graph);

// The plot a drop names, when it is a live plot of this process; else null.
TGraph2D* droppedPlot(const QMimeData& data);

}  // namespace grainex::ui
