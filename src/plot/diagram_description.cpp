#include "plot/diagram_description.h"

namespace grainex {

void fillGraph(const ResultDiagram& d, Graph2D& graph, int row, int col)
{
    graph.insertData(d.series.x.data(), d.series.y.data(), static_cast<int>(d.series.x.size()), row, col);
    graph.setDiagramStyle(d.series.style);
    graph.setPenWidth(d.series.penWidth);
    graph.setDiagramTitle(d.series.title);
    graph.setColor(d.series.color);
    graph.active().gridOn = d.gridOn;
    graph.setMargin(d.margin);
    if (d.tickFormat)
        Graph2D::setFloatFormat(d.tickFormat->precision, d.tickFormat->digits);
    graph.setAxisXTitle(d.axisXTitle);
    graph.setAxisYTitle(d.axisYTitle);
    graph.setGraphTitle(d.graphTitle);
}

}  // namespace grainex
