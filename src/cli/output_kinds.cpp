#include "cli/output_kinds.h"

#include <algorithm>
#include <array>

#include "diffraction/gr_text.h"
#include "diffraction/pattern_text.h"
#include "histogram/hist_files.h"
#include "histogram/pdh_text.h"
#include "model/nodes_file.h"

namespace grainex::cli {
namespace {

OutputForm tableOnly(const std::string&, const FileTexts&)
{
    return OutputForm::Table;
}

OutputForm programFileOnly(const std::string&, const FileTexts&)
{
    return OutputForm::ProgramFile;
}

// The program's names and the split files are the program's histogram files;
// any other name keeps the batch tool's table of every bin.
OutputForm histogramForm(const std::string& target, const FileTexts& texts)
{
    return isProgramHistogramName(target) || texts.pdhSplit ? OutputForm::ProgramFile : OutputForm::Table;
}

void writeModel(std::ostream& out, const OutputContext& context)
{
    writeXyz(out, context.bench.model.currNodes());
}

bool saveModel(const std::string& target, const OutputContext& context, CalcHost& host)
{
    const GrainModel& model = context.bench.model;
    return saveNodes(target, model, nodesSaveTexts(context.texts, model.grainPrm), host);
}

// The table names the elements whose scattering factors a pattern of the
// histogram takes; without them, the model's atom names.
std::string elementName(std::int32_t index, const ElementTable& table, const std::string& atomName)
{
    return index >= 0 && static_cast<std::size_t>(index) < table.size() ? table[static_cast<std::size_t>(index)].name
                                                                        : atomName;
}

void writePdh(std::ostream& out, const OutputContext& context)
{
    const Workbench& bench = context.bench;
    writePdhText(out, bench.pdh, elementName(bench.pdh.elemA, bench.elements, bench.model.grainPrm.atomName1),
                 elementName(bench.pdh.elemB, bench.elements, bench.model.grainPrm.atomName2));
}

bool savePdh(const std::string& target, const OutputContext& context, CalcHost& host)
{
    const Workbench& bench = context.bench;
    return saveHist(target, bench.pdh, histSaveModel(context.texts, bench.model), host);
}

void writePattern(std::ostream& out, const OutputContext& context)
{
    writePatternText(out, context.bench.pattern);
}

void writeGr(std::ostream& out, const OutputContext& context)
{
    writeGrText(out, context.bench.gr);
}

const std::array<OutputKind, kOutputKindCount> kOutputKinds = {{
    {"xyz", "the model's atoms in XYZ format", std::nullopt, tableOnly, writeModel, nullptr},
    {"save-nodes",
     "the model as \"Save nodes\" saves it, in the form of the name: .ndl, .hcp, .xyz, .poly (a DL_POLY "
     "CONFIG, saved without .poly), .bap (the ideal and the modified model)",
     std::nullopt, programFileOnly, nullptr, saveModel},
    {"pdh",
     "the pair distance histogram: .bhs binary, .his only the bins holding pairs, .lhs every bin (the program's "
     "histogram files); any other name the batch tool's table of every bin",
     Calculation::Pdh, histogramForm, writePdh, savePdh},
    {"pattern", "the diffraction pattern: 2theta (deg), Q, S, I [, S with TDS]", Calculation::Pattern, tableOnly,
     writePattern, nullptr},
    {"gr", "the reduced pair distribution function: r, G(r)", Calculation::Gr, tableOnly, writeGr, nullptr},
}};

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

std::span<const OutputKind, kOutputKindCount> outputKinds()
{
    return kOutputKinds;
}

const OutputKind& outputKind(std::string_view outputOption)
{
    return *std::find_if(kOutputKinds.begin(), kOutputKinds.end(),
                         [&](const OutputKind& kind) { return kind.outputOption == outputOption; });
}

std::optional<Calculation> lastCalculation(const std::function<bool(const OutputKind&)>& asked)
{
    std::optional<Calculation> last;
    for (const OutputKind& kind : kOutputKinds)
        if (kind.calculation && asked(kind))
            last = kind.calculation;
    return last;
}

bool isProgramHistogramName(const std::string& name)
{
    return contains(name, ".bhs") || contains(name, ".his") || contains(name, ".lhs");
}

}  // namespace grainex::cli
