#pragma once
// The parameter field frame of the fitting window: a start value with "f."
// (fittable) and "c." (coupled to all peaks). A coupled value is always a
// fitted one, so "c." follows "f." and can be checked only while "f." is.
#include "fitting/fit_config_write.h"

namespace grainex {

// The flags as the settings store them: 2·fittable + coupled; "c." without
// "f." counts as neither.
unsigned getFlagsCode(const ParamField& field);
// "f." from bit 1, then "c." from bit 0. A code that holds no pair of flags
// the frame can show — 1 (coupled but not fitted) or one above 3 — reads as
// 0: neither flag.
void setFlagsCode(ParamField& field, unsigned code);

// Checking or unchecking "f." does the same to "c.".
void clickFittable(ParamField& field, bool checked);
// "c." can be clicked exactly while "f." is checked.
inline bool coupledEnabled(const ParamField& field)
{
    return field.fittable;
}

}  // namespace grainex
