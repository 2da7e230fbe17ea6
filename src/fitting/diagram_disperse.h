#pragma once
// "Diagrams disperse 3x3" of the fitting window: its diagram windows, in the
// order they were made, tiled over the screen in windows of a third of its
// width and height, three to a row from (0, 42); once the rows reach the
// bottom the next sheet starts again at the top, 10 pixels lower.
#include <cstddef>
#include <vector>

#include "plot/window_layout.h"

namespace grainex {

std::vector<WindowRect> disperseFitDiagrams(int screenWidth, int screenHeight, std::size_t count);

}  // namespace grainex
