#pragma once
// What the fuzz programs of the fitting window's inputs check: the readers
// survive any bytes; a refused text leaves what they fill as it was and says
// why; an accepted one gives a table the fit can use.
#include <cstddef>
#include <cstdint>

namespace grainex::fuzz {

// The fitting window's reader of histogram files as a peak table.
int readPeakTextChecked(const std::uint8_t* data, std::size_t size);

}  // namespace grainex::fuzz
