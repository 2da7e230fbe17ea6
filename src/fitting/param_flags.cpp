#include "fitting/param_flags.h"

namespace grainex {

unsigned getFlagsCode(const ParamField& field)
{
    // A coupled value the fit does not change is a constant: neither flag.
    return field.fittable ? (field.coupled ? 3u : 2u) : 0u;
}

void setFlagsCode(ParamField& field, unsigned code)
{
    if (code == 1 || code > 3)
        code = 0;
    field.fittable = (code & 2u) != 0;
    field.coupled = (code & 1u) != 0;
}

void clickFittable(ParamField& field, bool checked)
{
    field.fittable = checked;
    field.coupled = checked;
}

}  // namespace grainex
