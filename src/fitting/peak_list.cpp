#include "fitting/peak_list.h"

#include "common/number_text.h"

namespace grainex {

std::vector<PeakListRow> peakListRows(const PeakTable& table)
{
    std::vector<PeakListRow> rows;
    rows.reserve(table.r.size());
    for (std::size_t i = 0; i < table.r.size(); ++i)
        rows.push_back({roundTripText(table.r[i]), roundTripText(table.n[i])});
    return rows;
}

bool peakListKeyAccepted(char key)
{
    return (key >= '0' && key <= '9') || key == '-' || key == '.' || key == 'e' || key == '\b';
}

ResultDiagram peakCombDiagram(const PeakTable& table)
{
    constexpr TColor kGreen = 0x008000;
    ResultDiagram d;
    d.caption = kPeakListTitle;
    d.series.x = table.r;
    d.series.y = table.n;
    d.series.style = dsComb;
    d.series.color = kGreen;
    d.axisXTitle = "pair distance r[Å]";
    d.axisYTitle = "y";
    d.graphTitle = "initial PDH/RDH values prepared for fitting";
    d.margin = {.left = 90, .right = 60, .top = 60, .bottom = 60};
    return d;
}

}  // namespace grainex
