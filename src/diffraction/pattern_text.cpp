#include "diffraction/pattern_text.h"

#include <array>
#include <string>

#include "common/text_table.h"
#include "diffraction/radiation.h"

namespace grainex {
namespace {

std::string flag(bool on)
{
    return on ? "1" : "0";
}

std::string amplitudesText(const TdsAmplitudes& amplitudes)
{
    std::string text = "u amplitudes (A): A=" + tableNumber(amplitudes.ampA);
    if (amplitudes.ampB)
        text += " B=" + tableNumber(*amplitudes.ampB);
    return text;
}

void writeHeader(std::ostream& out, const StDiffPattern& pattern)
{
    const StDiffPrm& prm = pattern.prm;
    writeHeaderLine(out, "diffraction pattern");
    writeHeaderLine(out, "lambda: " + tableNumber(prm.lambda));
    writeHeaderLine(out, "anode: " + prm.anode);
    writeHeaderLine(out, "2theta start/stop/step (deg): " + gridText(prm.start, prm.stop, prm.step));
    writeHeaderLine(out, "extrapolated: " + flag(prm.extrapolate));
    writeHeaderLine(out, "S(Q) with s.f.: " + flag(prm.sWithSf));
    writeHeaderLine(out, "TDS: " + flag(pattern.tdsDone));
    if (pattern.tdsDone)
        writeHeaderLine(out, amplitudesText(pattern.amplitudes));
    writeHeaderLine(out, "atoms: " + std::to_string(pattern.atoms));
    writeHeaderLine(out, std::string("2theta(deg)\tQ(1/A)\tS\tI") + (pattern.tdsDone ? "\tS_TDS" : ""));
}

}  // namespace

void writePatternText(std::ostream& out, const StDiffPattern& pattern)
{
    writeHeader(out, pattern);
    const std::size_t columns = pattern.tdsDone ? 5 : 4;
    for (std::uint64_t i = 0; i < pattern.count; ++i) {
        const std::array<double, 5> row = {IADeg(pattern.twoTheta[i]), pattern.q[i], pattern.sNorm[i],
                                           pattern.intensity[i], pattern.tds[i]};
        writeNumberLine(out, std::span(row).first(columns));
    }
}

}  // namespace grainex
