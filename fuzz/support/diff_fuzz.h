#pragma once
// What the pattern and G(r) readers' fuzz programs check: the reader
// survives any bytes; the window's parameters handed to it stay as they were;
// an accepted file gives a whole result of finite values, as many as it
// announces, which the calculations and diagrams can take.
#include <cstddef>
#include <cstdint>

namespace grainex::fuzz {

// The ".diff" reader and, on the same bytes, the two-column S(Q) reader.
int readPatternChecked(const std::uint8_t* data, std::size_t size);
int readGrChecked(const std::uint8_t* data, std::size_t size);

}  // namespace grainex::fuzz
