#include "cli/output_kinds.h"

#include <array>

#include "diffraction/gr_text.h"
#include "diffraction/pattern_text.h"
#include "histogram/pdh_text.h"
#include "model/nodes_file.h"

namespace grainex::cli {
namespace {

void writeModel(std::ostream& out, const Workbench& bench, const CalcSettings&)
{
    writeXyz(out, bench.model.currNodes());
}

void writePdh(std::ostream& out, const Workbench& bench, const CalcSettings&)
{
    writePdhText(out, bench.pdh, bench.model.grainPrm.atomName1, bench.model.grainPrm.atomName2);
}

void writePattern(std::ostream& out, const Workbench& bench, const CalcSettings&)
{
    writePatternText(out, bench.pattern);
}

void writeGr(std::ostream& out, const Workbench& bench, const CalcSettings&)
{
    writeGrText(out, bench.gr);
}

const std::array<OutputKind, 4> kOutputKinds = {{
    {"xyz", "the model's atoms in XYZ format", std::nullopt, writeModel},
    {"pdh", "the pair distance histogram as a text table", Calculation::Pdh, writePdh},
    {"pattern", "the diffraction pattern: 2theta (deg), Q, S, I [, S with TDS]", Calculation::Pattern, writePattern},
    {"gr", "the reduced pair distribution function: r, G(r)", Calculation::Gr, writeGr},
}};

}  // namespace

std::span<const OutputKind> outputKinds()
{
    return kOutputKinds;
}

std::optional<Calculation> lastCalculation(const std::function<bool(const OutputKind&)>& asked)
{
    std::optional<Calculation> last;
    for (const OutputKind& kind : kOutputKinds)
        if (kind.calculation && asked(kind))
            last = kind.calculation;
    return last;
}

}  // namespace grainex::cli
