#include "cli/convert_command.h"

#include <memory>

#include "cli/command_files.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/loaded_source.h"
#include "cli/planned_outputs.h"
#include "cli/source_overrides.h"
#include "model/nodes_file.h"

namespace grainex::cli {
namespace {

// The convert subcommand's options as they stand on the command line.
struct ConvertOptions {
    std::string in, out;
    bool histogram = false;
    std::vector<std::string> description;
    bool pdhSplit = false;
    std::string lattice;
    SourceElementOptions elements;
    const CLI::Option *descriptionOption = nullptr, *pdhSplitOption = nullptr, *latticeOption = nullptr;

    std::optional<std::string> latticeGiven() const
    {
        return given(latticeOption) ? std::optional(lattice) : std::nullopt;
    }
};

FileTexts convertTexts(const ConvertOptions& o)
{
    if (o.histogram && given(o.descriptionOption))
        throw CommandError("option --description is for nodes files: a histogram file has no description");
    if (!o.histogram && given(o.pdhSplitOption))
        throw CommandError("option --pdh-split needs --hist");
    if (const CLI::Option* element = o.elements.firstGiven(); element && !o.histogram)
        throw CommandError("option " + element->get_name() + " needs --hist: a nodes file names its atoms itself");
    FileTexts texts;
    texts.description = descriptionLines(o.description);
    texts.pdhSplit = o.pdhSplit;
    stampLocalDateTime(texts);
    return texts;
}

// Every form but XYZ writes the lattice parameter of the model.
bool writesLattice(const ConvertOptions& o)
{
    return o.histogram || o.out.find(".bap") != std::string::npos || nodesReadFormat(o.out) != NodesFormat::Xyz;
}

std::optional<LatticeSource> load(const ConvertOptions& o, Workbench& bench, FileTexts& texts, ConsoleHost& host)
{
    const ConsoleHost::ProgressShown progress(host);
    return o.histogram ? loadHistogram(o.in, bench, texts, host) : loadNodes(o.in, bench, texts, host);
}

bool save(const ConvertOptions& o, const Workbench& bench, const FileTexts& texts, CalcHost& host)
{
    const GrainModel& model = bench.model;
    if (o.histogram)
        return saveHist(o.out, bench.pdh, histSaveModel(texts, model), host);
    return saveNodes(o.out, model, nodesSaveTexts(texts, model.grainPrm), host);
}

// IN and what it names, and OUT with the files saved beside it.
void checkFiles(const ConvertOptions& o, const FileTexts& texts)
{
    CommandFiles files;
    readsElementTable(files);
    files.read("IN", o.in, o.histogram ? CommandFiles::Holds::Histogram : CommandFiles::Holds::Nodes);
    files.written("OUT", o.out, o.histogram ? savedHistFiles(o.out, texts) : savedNodesFiles(o.out, texts));
    files.check();
}

constexpr const char* kConvertFooter =
    "The forms follow the names, as in the main window's open and save commands.\n"
    "Nodes: .ndl, .hcp, .xyz, .poly (saved as a DL_POLY CONFIG without .poly; read\n"
    "also from CONFIG and REVCON), .bap (the ideal and the modified model beside the\n"
    "pair file; saving one needs a modified model), any other name read as\n"
    "coordinates after a header. Histograms: .bhs binary, .his the bins holding pairs,\n"
    "any other name every bin; .hsm, a summary, is read and its last histogram kept.\n"
    "A .bhs keeps neither the elements nor the atom count of its model: --element,\n"
    "--element2 and --atoms give them to the text forms, or replace a text file's.\n"
    "Exit status: 0 done, 2 bad input, a file that cannot be loaded or saved,\n"
    "130, 143, 129 stopped by SIGINT (Ctrl-C), SIGTERM, SIGHUP.";

int runConvert(const ConvertOptions& options, ConsoleHost& host)
{
    checkLatticeOption(options.latticeGiven());
    FileTexts texts = convertTexts(options);
    Workbench bench;
    if (!readElementTable(bench.elements, host))
        return kExitRefused;
    const SourceOverrides overrides = sourceOverrides(options.elements, bench.elements);
    checkFiles(options, texts);
    const std::optional<LatticeSource> source = load(options, bench, texts, host);
    if (!source)
        return kExitRefused;
    if (host.stoppedBetweenSteps())
        return kExitCancelled;
    applyOverrides(overrides, options.histogram, bench);
    supplyLattice(*source, options.latticeGiven(), firstElement(overrides, bench), writesLattice(options), bench, texts,
                  host);
    return save(options, bench, texts, host) ? kExitSuccess : kExitRefused;
}

}  // namespace

CommandRunner addConvertCommand(CLI::App& app)
{
    CLI::App* command = app.add_subcommand(
        "convert", "Load a nodes file (--hist: a histogram file) and save it in the form another name asks for");
    command->footer(kConvertFooter);
    auto options = std::make_shared<ConvertOptions>();
    ConvertOptions& o = *options;
    command->add_option("IN", o.in, "the file to load")->type_name("FILE")->required();
    command->add_option("OUT", o.out, "the file to save")->type_name("FILE")->required();
    command->add_flag("--hist", o.histogram, "IN and OUT are histogram files, not nodes files");
    o.descriptionOption = addDescriptionOption(*command, o.description);
    o.pdhSplitOption = addPdhSplitOption(*command, o.pdhSplit);
    o.latticeOption = addSourceLatticeOption(*command, o.lattice);
    o.elements.add(*command, "Histogram's model");
    return {command, [options](ConsoleHost& host) { return runConvert(*options, host); }};
}

}  // namespace grainex::cli
