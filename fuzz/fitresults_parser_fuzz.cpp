// Any bytes through the parser of the fitting engine's result text.
#include "support/fitting_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return grainex::fuzz::parseFitResultsChecked(data, size);
}
