#pragma once
// The keys that restyle one series of a diagram window: a digit selects the
// series, "c" gives it the next colour of a cycle shared by all windows, "s"
// the next drawing style, "w" the next pen width.
#include "plot/graph2d.h"

namespace grainex {

// The series a digit selects: the digit itself, or −1 (none) when the window
// has no series of that number.
int selectedByDigit(int digit, int seriesCount);

// The eight colours of the "c" key: green, maroon, blue, red, olive, navy,
// purple, orange. The counter is advanced before use, so a counter starting
// at 0 gives maroon first.
TColor nextCycleColor(int& counter);

// Line … "Line & Circle" in turn; "Rod on axis X" is never chosen.
diagramStyle nextStyle(diagramStyle style);

// 1 → 2 → 3 → 1.
unsigned nextPenWidth(unsigned width);

}  // namespace grainex
