#pragma once
// Rules of the fitting window's input fields: the "-" / "+" buttons of the
// solver's eps fields.
#include <string>

#include "fitting/fit_config_write.h"

namespace grainex {

enum class EpsStep { divide, multiply };  // "-", "+"
enum class MouseButton { left, right };   // by 10, by 1000

// Both eps fields ("eps. abs", "eps. rel") divided or multiplied, written in
// scientific notation with 2 significant digits. False, with the message and
// both fields as they were, when either is not a number or the result is
// beyond the range of numbers.
bool stepEps(EpsStep step, MouseButton button, std::string& epsAbs, std::string& epsRel, std::string& message);

}  // namespace grainex
