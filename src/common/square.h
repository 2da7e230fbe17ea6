#pragma once
// The square of a number, for the distances and the peak functions.

namespace grainex {

inline double sqr(double v)
{
    return v * v;
}

}  // namespace grainex
