// Any bytes through the reader of histogram text tables.
#include "support/hist_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return grainex::fuzz::readHistTextChecked(data, size);
}
