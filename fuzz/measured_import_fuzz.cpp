// Any bytes through the experiment import.
#include "support/measured_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return grainex::fuzz::importMeasuredChecked(data, size);
}
