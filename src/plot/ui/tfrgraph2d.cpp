#include "plot/ui/tfrgraph2d.h"

#include <QVBoxLayout>

#include "plot/diagram_ops.h"
#include "plot/ui/tfdiagram.h"

namespace grainex::ui {

TFrgraph2d::TFrgraph2d(QWidget* owner) : QFrame(owner), graph(new TGraph2D)
{
    setObjectName("Frgraph2d");
    resize(515, 370);
    graph->setObjectName("graph");
    graph->setMinimumSize(200, 200);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(graph);
    connect(graph, &TGraph2D::doubleClicked, this, &TFrgraph2d::openDiagram);
}

TFdiagram* TFrgraph2d::openDiagram()
{
    auto* window = new TFdiagram(this);
    TGraph2D& plot = *window->graph;
    if (graph->hasActive()) {
        for (const TSingleDiagram& d : graph->active().diagrams) {
            if (!d.visible)
                continue;
            insertSeriesLike(plot, d.x, d.y, d, d.title);
            plot.active().gridOn = graph->active().gridOn;
            plot.setAxisXTitle(graph->getAxisXTitle());
            plot.setAxisYTitle(graph->getAxisYTitle());
            plot.setGraphTitle(graph->getGraphTitle());
        }
    }
    window->show();
    return window;
}

}  // namespace grainex::ui
