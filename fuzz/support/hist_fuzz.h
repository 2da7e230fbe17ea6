#pragma once
// What the histogram readers' fuzz programs check: the reader survives any
// bytes; the current result handed to it stays exactly as it was; an
// accepted file gives a whole result the calculations can take.
#include <cstddef>
#include <cstdint>

namespace grainex::fuzz {

int readHistTextChecked(const std::uint8_t* data, std::size_t size);
int readHistBinaryChecked(const std::uint8_t* data, std::size_t size);

}  // namespace grainex::fuzz
