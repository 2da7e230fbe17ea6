#pragma once
// Where a panel's legend goes and how its rows are laid out inside it. The
// box lists the series one row each: a 10-pixel sample of the series' style
// after an inset, then its title.
#include <optional>
#include <string>
#include <vector>

#include "plot/graph2d.h"

namespace grainex {

struct LegendBox {
    // The box on the control.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Inside the box: the sample spans sampleLeft … sampleLeft + 10, the
    // titles start at textLeft.
    int sampleLeft = 0;
    int textLeft = 0;
    int rowHeight = 0;
    int padTop = 0;

    // Top of the title text of row i.
    int rowTextTop(int row) const { return padTop + row * rowHeight; }
    // The height of the sample of row i: the middle of its title.
    int rowMiddle(int row) const { return rowTextTop(row) + rowHeight / 2; }
};

// The title the box is measured with: the longest by characters, the
// first of equal ones; none without series.
std::optional<std::string> longestTitle(const std::vector<TSingleDiagram>& diagrams);

// The box for the panel's legend position (0 top left, 2 top right); none
// for any other position.
std::optional<LegendBox> legendBox(const TSubGraph& panel, int longestTitleWidth, int rowHeight);

}  // namespace grainex
