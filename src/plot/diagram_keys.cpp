#include "plot/diagram_keys.h"

#include <array>

namespace grainex {

int selectedByDigit(int digit, int seriesCount)
{
    return digit >= 0 && digit < seriesCount ? digit : -1;
}

TColor nextCycleColor(int& counter)
{
    static constexpr std::array<TColor, 8> cycle = {0x008000, 0x000080, 0xFF0000, 0x0000FF,
                                                    0x008080, 0x800000, 0x800080, 0x0080FF};
    counter = (counter + 1) % static_cast<int>(cycle.size());
    return cycle[static_cast<std::size_t>(counter)];
}

diagramStyle nextStyle(diagramStyle style)
{
    constexpr int cycledStyles = dsLineCircle + 1;
    return static_cast<diagramStyle>((static_cast<int>(style) + 1) % cycledStyles);
}

unsigned nextPenWidth(unsigned width)
{
    return width % 3 + 1;
}

}  // namespace grainex
