#pragma once
// What every measured-data fuzz program checks: the reader survives any
// bytes; a refused file leaves the curve as it was and says why; an accepted
// one gives as many x as y values, all finite, as many points as the file
// announces.
#include <cstddef>
#include <cstdint>

namespace grainex::fuzz {

enum class MeasuredReader { Dat, Xyz, Experimental };

int readMeasuredChecked(const std::uint8_t* data, std::size_t size, MeasuredReader reader);

// The experiment import, with a few header lengths and row steps (a refused
// one among them).
int importMeasuredChecked(const std::uint8_t* data, std::size_t size);

}  // namespace grainex::fuzz
