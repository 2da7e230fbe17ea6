// Any bytes through the fitting engine's reader of the configuration file.
#include "support/fitting_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return grainex::fuzz::readFitConfigChecked(data, size);
}
