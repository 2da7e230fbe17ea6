#include "cli/output_kinds.h"

#include <algorithm>
#include <array>

#include "cli/exit_status.h"
#include "diffraction/diff_files.h"
#include "diffraction/gr_text.h"
#include "diffraction/pattern_text.h"
#include "histogram/hist_files.h"
#include "model/nodes_file.h"

namespace grainex::cli {
namespace {

void writeModel(std::ostream& out, const OutputContext& context)
{
    writeXyz(out, context.bench.model.currNodes());
}

bool saveModel(const std::string& target, const OutputContext& context, CalcHost& host)
{
    const GrainModel& model = context.bench.model;
    return saveNodes(target, model, nodesSaveTexts(context.texts, model.grainPrm), host);
}

bool savePdh(const std::string& target, const OutputContext& context, CalcHost& host)
{
    const Workbench& bench = context.bench;
    return saveHist(target, bench.pdh, histSaveModel(context.texts, bench.model), host);
}

// "Save diffraction": the columns are those the options choose, on a copy of
// the pattern, which stays as it was computed.
bool saveDiffraction(const std::string& target, const OutputContext& context, CalcHost& host)
{
    StDiffPattern pattern = context.bench.pattern;
    pattern.setStreamOptions(context.texts.patternColumns);
    return savePattern(target, pattern, resultFileModel(context.texts, context.bench.model), context.texts.lambdaText,
                       host);
}

void writePattern(std::ostream& out, const OutputContext& context)
{
    writePatternText(out, context.bench.pattern);
}

void writeGr(std::ostream& out, const OutputContext& context)
{
    writeGrText(out, context.bench.gr);
}

bool saveGrFile(const std::string& target, const OutputContext& context, CalcHost& host)
{
    const Workbench& bench = context.bench;
    return saveGr(target, bench.gr, resultFileModel(context.texts, bench.model), context.settings.gr.lorch,
                  context.texts.qMaxText, host);
}

const std::array<OutputKind, kOutputKindCount> kOutputKinds = {{
    {"xyz", "the model's atoms in XYZ format", std::nullopt, writeModel, nullptr},
    {"save-nodes",
     "the model as \"Save nodes\" saves it, in the form of the name: .ndl, .hcp, .xyz, .poly (a DL_POLY "
     "CONFIG, saved without .poly), .bap (the ideal and the modified model)",
     std::nullopt, nullptr, saveModel, savedNodesFiles},
    {"pdh",
     "the pair distance histogram as \"Save PDH, RDH\" saves it, in the form of the name: .bhs binary, .his "
     "only the bins holding pairs, any other name every bin",
     Calculation::Pdh, nullptr, savePdh, savedHistFiles},
    {"pattern", "the diffraction pattern: 2theta (deg), Q, S, I [, S with TDS]", Calculation::Pattern, writePattern,
     nullptr},
    {"save-diffraction",
     "the diffraction pattern as \"Save diffraction\" saves it, in the form of the name: .diff the model's header, "
     "the wavelength and the columns of --x and --y, any other name the column titles and the data",
     Calculation::Pattern, nullptr, saveDiffraction},
    {"gr", "the reduced pair distribution function: r, G(r)", Calculation::Gr, writeGr, nullptr},
    {"save-gr",
     "G(r) as \"Save G(r)\" saves it, in the form of the name: .gr the model's header, the window and Qmax, any "
     "other name the data lines only",
     Calculation::Gr, nullptr, saveGrFile},
    {"rdh",
     "the radial distribution histogram around the centre atom, in the form of the name as --pdh; it takes the "
     "place of the pair distance histogram once every other file is written",
     std::nullopt, nullptr, savePdh, savedHistFiles, true},
}};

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

std::vector<std::string> savedNodesFiles(const std::string& name, const FileTexts& texts)
{
    std::vector<std::string> files = nodesSaveFiles(name, texts.description.size());
    if (files.empty())
        throw CommandError(noNodesFormMessage(name));
    return files;
}

std::vector<std::string> savedHistFiles(const std::string& name, const FileTexts& texts)
{
    return histSaveFiles(name, texts.pdhSplit);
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
