// Any bytes through the reader of the region fitting list's ".fdt" file.
#include "support/fitting_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return grainex::fuzz::readFitDataChecked(data, size);
}
