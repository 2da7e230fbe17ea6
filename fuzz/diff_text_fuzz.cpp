// Any bytes through the readers of "Open diffraction file".
#include "support/diff_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return grainex::fuzz::readPatternChecked(data, size);
}
