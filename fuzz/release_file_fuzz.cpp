// Any bytes through the fitting window's reader of release window files.
#include "support/fitting_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return grainex::fuzz::readReleaseFileChecked(data, size);
}
