#include "diffraction/gr_text.h"

#include <array>
#include <string>

#include "common/text_table.h"

namespace grainex {
namespace {

std::string windowName(bool lorch)
{
    return lorch ? LorchWindow().name : BoxCarWindow().name;
}

void writeHeader(std::ostream& out, const StGrRes& gr)
{
    writeHeaderLine(out, "reduced pair distribution function G(r)");
    writeHeaderLine(out, "window: " + windowName(gr.lorch));
    writeHeaderLine(out, "r start/stop/step (A): " + gridText(gr.start, gr.stop, gr.step));
    writeHeaderLine(out, "r(A)\tG(r)");
}

}  // namespace

void writeGrText(std::ostream& out, const StGrRes& gr)
{
    writeHeader(out, gr);
    for (std::uint64_t i = 0; i < gr.count; ++i)
        writeNumberLine(out, std::array{gr.r[i], gr.g[i]});
}

}  // namespace grainex
