#include "fitting/diagram_disperse.h"

namespace grainex {

std::vector<WindowRect> disperseFitDiagrams(int screenWidth, int screenHeight, std::size_t count)
{
    const int width = screenWidth / 3;
    const int height = screenHeight / 3;
    std::vector<WindowRect> rects;
    int left = 0;
    int row = 0;
    int sheetTop = 42;
    for (std::size_t i = 0; i < count; ++i) {
        rects.push_back({left, row + sheetTop, width, height});
        if (left + width < screenWidth - 5) {
            left += width;
            continue;
        }
        left = 0;
        row += height;
        if (row >= screenHeight - 5) {
            row = 0;
            sheetTop += 10;
        }
    }
    return rects;
}

}  // namespace grainex
