/*
 * Turns the list's result records into the description of one point diagram. Successful records
 * supply a point each, in record order, and the chosen kind decides both the y value and the
 * texts.
 */
#include "fitting/region_list_diagram.h"

#include <string>

namespace grainex {

std::optional<ResultDiagram> listDiagram(const std::vector<StFitListRes>& records, ListDiagramKind kind,
                                         std::uint64_t counter)
{
    const bool deltaR = kind == ListDiagramKind::deltaR;
    DiagramSeries series;
    for (const auto& record : records)
        if (record.success) {
            series.x.push_back(record.xave);
            series.y.push_back(deltaR ? record.alpRel : record.pw);
        }
    if (series.x.empty())
        return std::nullopt;
    // Red and blue are equal here, so the value is the same in RGB and BGR order.
    constexpr TColor fuchsia = 0xFF00FF;
    series.style = dsPoint;
    series.color = fuchsia;
    series.penWidth = 2;
    const std::string name = deltaR ? "Δr/r" : "peak width";
    // The caller must keep counterAfter for the next diagram, or two series get the same title.
    series.title = name + " " + std::to_string(counter);
    ResultDiagram diagram;
    diagram.series = std::move(series);
    diagram.graphTitle = name;
    diagram.axisXTitle = "average pair distance r[Å]";
    diagram.axisYTitle = name;
    diagram.margin = {80, 50, 50, 50};
    diagram.counterAfter = counter + 1;
    return diagram;
}

}  // namespace grainex
