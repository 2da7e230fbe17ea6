#pragma once
// The square of a number, shared by the model's geometry and the fit
// functions.

namespace grainex {

inline double sqr(double v)
{
    return v * v;
}

}  // namespace grainex
