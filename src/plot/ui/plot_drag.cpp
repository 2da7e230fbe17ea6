#include "plot/ui/plot_drag.h"

#include <QApplication>

namespace grainex::ui {
namespace {

QByteArray plotName(const TGraph2D& graph)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(reinterpret_cast<quintptr>(&graph), 16);
}

}  // namespace

QMimeData* plotMimeData(const TGraph2D& graph)
{
    auto* data = new QMimeData;
    data->setData(kPlotMimeType, plotName(graph));
    return data;
}

// The name is compared with those of the plots that exist now, so a stale or
// foreign name finds nothing.
TGraph2D* droppedPlot(const QMimeData& data)
{
    if (!data.hasFormat(kPlotMimeType))
        return nullptr;
    const QByteArray name = data.data(kPlotMimeType);
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* graph = qobject_cast<TGraph2D*>(widget); graph && plotName(*graph) == name)
            return graph;
    return nullptr;
}

}  // namespace grainex::ui
