// Any bytes through the reader of counted-columns files.
#include "support/measured_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return grainex::fuzz::readMeasuredChecked(data, size, grainex::fuzz::MeasuredReader::Xyz);
}
