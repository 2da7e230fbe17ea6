#pragma once
// The property dialogs a diagram window opens, each behind one function.
#include <QWidget>

#include "plot/ui/tgraph2d.h"

namespace grainex::ui {

// "Diagram properties": the title, style, pen and colour of every series of
// the plot's active panel, applied on OK.
void showDiagramProperties(QWidget* owner, TGraph2D* graph);

// "Axis parameters" preset with the axis's limits, step and title; on OK the
// axis takes the entered values and true is returned.
bool askAxisParameters(QWidget* owner, TAxis& axis);

}  // namespace grainex::ui
