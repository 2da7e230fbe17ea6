#pragma once
// The graph frame that tool windows embed: a plot filling a frame, which
// opens a diagram window with the plot's visible series on a double click.
#include <QFrame>

#include "plot/ui/tgraph2d.h"

namespace grainex::ui {

class TFdiagram;

class TFrgraph2d : public QFrame {
    Q_OBJECT
public:
    explicit TFrgraph2d(QWidget* owner = nullptr);

    TGraph2D* graph;

    // A diagram window owned by the frame, at its default size and not listed
    // in "Show diagram", with every visible series of the active panel.
    TFdiagram* openDiagram();
};

}  // namespace grainex::ui
