// Any bytes through both readers of the common header, after the extended
// lines are skipped.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/file_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace grainex;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    TextLines plain(text);
    removeExtHeader(plain);
    StFileHeader header;
    StGrainPrm prm;
    if (readFileHeader(plain, header, prm) && !(std::isfinite(prm.lattPrm) && std::isfinite(prm.radius)))
        std::abort();

    TextLines lines(text);
    HeaderRead read;
    if (readMainHeader(lines, read)) {
        if (!(read.lattPrm > 0 && std::isfinite(read.radius) && read.shape >= -1 && read.shape <= 2))
            std::abort();
        applyHeaderRead(read, prm);
        makeHeaderGenerator(read, prm);
    }
    return 0;
}
