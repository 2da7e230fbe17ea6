// Any bytes through the reader of "Open G(r) file".
#include "support/diff_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return grainex::fuzz::readGrChecked(data, size);
}
