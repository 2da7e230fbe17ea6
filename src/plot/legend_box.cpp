#include "plot/legend_box.h"

#include <algorithm>

namespace grainex {
namespace {
constexpr int sampleLength = 10;

// Characters, not bytes, of a UTF-8 text.
std::size_t characterCount(const std::string& text)
{
    return std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
}
}  // namespace

std::optional<std::string> longestTitle(const std::vector<TSingleDiagram>& diagrams)
{
    if (diagrams.empty())
        return std::nullopt;
    const auto longest = std::max_element(diagrams.begin(), diagrams.end(), [](const auto& a, const auto& b) {
        return characterCount(a.title) < characterCount(b.title);
    });
    return longest->title;
}

std::optional<LegendBox> legendBox(const TSubGraph& panel, int longestTitleWidth, int rowHeight)
{
    if (panel.legendPosition != 0 && panel.legendPosition != 2)
        return std::nullopt;
    LegendBox box;
    box.sampleLeft = panel.legendInset;
    box.textLeft = 2 * panel.legendInset + sampleLength;
    box.rowHeight = rowHeight;
    box.padTop = panel.legendPadTop;
    box.width = panel.legendPadLeft + box.textLeft + longestTitleWidth;
    box.height = panel.legendPadBottom + panel.legendPadTop + static_cast<int>(panel.diagrams.size()) * rowHeight;
    box.top = panel.rect.top + panel.margin.top;
    if (panel.legendPosition == 0)
        box.left = panel.rect.left + panel.margin.left;
    else
        box.left = panel.rect.left + panel.rect.width - panel.margin.left - box.width;
    return box;
}

}  // namespace grainex
