// Any bytes through the fitting window's reader of histogram files.
#include "support/fit_inputs_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return grainex::fuzz::readPeakTextChecked(data, size);
}
