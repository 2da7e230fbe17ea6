#include "cli/calc_command.h"

#include <limits>
#include <memory>

#include "cli/calc_settings.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/loaded_source.h"
#include "cli/planned_outputs.h"
#include "common/number_text.h"

namespace grainex::cli {
namespace {

// The calc subcommand's options as they stand on the command line.
struct CalcCommandOptions {
    std::string nodes, hist;
    std::string lattice;
    std::string element, element2;
    std::string atoms;
    OutputOptions outputs;
    const CLI::Option *nodesOption = nullptr, *histOption = nullptr, *latticeOption = nullptr;
    const CLI::Option *elementOption = nullptr, *element2Option = nullptr, *atomsOption = nullptr;
    CalcOptions calc;

    bool fromHistogram() const { return given(histOption); }
};

// What --element, --element2 and --atoms say.
struct SourceOverrides {
    std::optional<std::int32_t> elementA, elementB;  // table rows
    std::optional<std::uint32_t> atoms;
};

void checkSourceOptions(const CalcCommandOptions& o)
{
    if (given(o.nodesOption) == given(o.histOption))
        throw CommandError("one of the options --nodes and --hist is needed, not both");
    if (given(o.element2Option) && !given(o.elementOption))
        throw CommandError("option --element2 needs --element");
    if (given(o.atomsOption) && !o.fromHistogram())
        throw CommandError("option --atoms needs --hist: a nodes file counts its atoms itself");
    if (o.fromHistogram() && o.outputs.asked(outputKind("save-nodes")))
        throw CommandError("option --save-nodes needs --nodes: a histogram file holds no atoms");
}

std::uint32_t atomCount(const std::string& text)
{
    const auto count = parseInteger(text);
    if (!count || *count < 1 || *count > std::numeric_limits<std::uint32_t>::max())
        throw CommandError("option --atoms: '" + text + "' is not a whole number of atoms from 1");
    return static_cast<std::uint32_t>(*count);
}

SourceOverrides sourceOverrides(const CalcCommandOptions& o, const ElementTable& table)
{
    SourceOverrides overrides;
    if (given(o.elementOption))
        overrides.elementA = knownElement(o.element, table);
    if (given(o.element2Option))
        overrides.elementB = knownElement(o.element2, table);
    if (given(o.atomsOption))
        overrides.atoms = atomCount(o.atoms);
    return overrides;
}

std::optional<LatticeSource> loadSource(const CalcCommandOptions& o, Workbench& bench, FileTexts& texts,
                                        ConsoleHost& host)
{
    const ConsoleHost::ProgressShown progress(host);
    return o.fromHistogram() ? loadHistogram(o.hist, bench, texts, host) : loadNodes(o.nodes, bench, texts, host);
}

// A model of two elements: the atoms named first are the kind A, the others B.
bool twoKinds(const Workbench& bench, bool fromHistogram)
{
    return fromHistogram ? !bench.pdh.monoatomic : bench.model.grainPrm.biatomic;
}

// The elements of a model read from a nodes file: each atom keeps its name,
// its scattering factors are those of the element given for its kind.
void overrideNodeElements(const SourceOverrides& overrides, GrainModel& model)
{
    for (NodeList* list : {&model.nodesIni, &model.nodesMod})
        for (StGrainNode& node : *list) {
            const bool kindA = node.atomName == model.grainPrm.atomName1;
            if (kindA && overrides.elementA)
                node.elemIndex = *overrides.elementA;
            else if (!kindA && overrides.elementB)
                node.elemIndex = *overrides.elementB;
        }
}

// A histogram's elements and atom count are the model's as its header names it.
void overrideHistogram(const SourceOverrides& overrides, Workbench& bench)
{
    StGrainPrm& prm = bench.model.grainPrm;
    if (overrides.elementA) {
        bench.pdh.elemA = *overrides.elementA;
        prm.atomName1 = bench.elements[static_cast<std::size_t>(*overrides.elementA)].name;
    }
    if (overrides.elementB) {
        bench.pdh.elemB = *overrides.elementB;
        prm.atomName2 = bench.elements[static_cast<std::size_t>(*overrides.elementB)].name;
    }
    if (overrides.atoms) {
        bench.pdh.atoms = *overrides.atoms;
        prm.numOfAtoms = *overrides.atoms;
    }
}

void applyOverrides(const SourceOverrides& overrides, bool fromHistogram, Workbench& bench)
{
    if (overrides.elementB && !twoKinds(bench, fromHistogram))
        throw CommandError("option --element2 needs a model of two elements; the file's has one");
    if (fromHistogram)
        overrideHistogram(overrides, bench);
    else
        overrideNodeElements(overrides, bench.model);
}

// What a pattern needs of its source that only the file or the options can
// say: the elements of both kinds of atoms and, for a histogram, the atom
// count of its model.
void checkPatternSource(const Workbench& bench, bool fromHistogram)
{
    std::int32_t elementA = bench.pdh.elemA, elementB = bench.pdh.elemB;
    if (!fromHistogram) {
        const NodeList& nodes = bench.model.currNodes();
        elementA = nodes.front().elemIndex;
        elementB = nodes.back().elemIndex;
    }
    const std::string from = fromHistogram ? "the histogram file" : "the nodes file";
    if (elementA < 0)
        throw CommandError("option --element is needed: a diffraction pattern weights the pairs by the scattering "
                           "factors of their elements, and " +
                           from + " names none of " + kElementTableFile);
    if (twoKinds(bench, fromHistogram) && elementB < 0)
        throw CommandError("option --element2 is needed: " + from + " names no element of " + kElementTableFile +
                           " for the second kind of atoms");
    if (fromHistogram && bench.pdh.atoms == 0)
        throw CommandError("option --atoms is needed: a diffraction pattern is normalised by the atoms of the "
                           "model, and the histogram file does not count them");
}

// The longest distance a histogram counts a pair at: the grain's diameter.
double longestDistance(const StResPdh& pdh)
{
    for (std::size_t k = pdh.nbins(); k-- > 0;)
        for (const auto& hist : pdh.hist)
            if (hist[k] > 0)
                return pdh.distances[k];
    return 0;
}

bool writesLattice(const CalcCommandOptions& o, const FileTexts& texts)
{
    const OutputKind& pdh = outputKind("pdh");
    return o.outputs.asked(outputKind("save-nodes")) ||
           (o.outputs.asked(pdh) && pdh.form(o.outputs.target(pdh), texts) == OutputForm::ProgramFile);
}

// The element whose table value stands for a lattice parameter the file does not give.
std::string firstElement(const SourceOverrides& overrides, const Workbench& bench)
{
    return overrides.elementA ? bench.elements[static_cast<std::size_t>(*overrides.elementA)].name
                              : bench.model.grainPrm.atomName1;
}

std::optional<std::string> latticeOption(const CalcCommandOptions& o)
{
    return given(o.latticeOption) ? std::optional(o.lattice) : std::nullopt;
}

constexpr const char* kCalcFooter = "The file is loaded as the main window opens it: a .bap pair file loads the ideal\n"
                                    "and the modified model and the ideal one is used; a .hsm summary loads its three\n"
                                    "histograms and the last one is used. A histogram keeps its own bins: --bin and\n"
                                    "--mode apply to a model. A pattern needs the elements and, from a histogram,\n"
                                    "the atoms of the model: --element, --element2 and --atoms supply them or\n"
                                    "override the file's. Files are written whole or not at all, in the order\n"
                                    "--save-nodes, --pdh, --pattern, --gr; text lines end with CR LF.\n"
                                    "Exit status: 0 done, 2 bad input, a file that cannot be loaded, a refused\n"
                                    "calculation or an unwritable output, 130, 143, 129 stopped by SIGINT (Ctrl-C),\n"
                                    "SIGTERM, SIGHUP.";

int runCalc(const CalcCommandOptions& options, ConsoleHost& host)
{
    checkSourceOptions(options);
    checkLatticeOption(latticeOption(options));
    Workbench bench;
    FileTexts texts = options.outputs.fileTexts();
    if (!readElementTable(bench.elements, host))
        return kExitRefused;
    const SourceOverrides overrides = sourceOverrides(options, bench.elements);
    CalcSettings settings = calcSettings(options.calc);
    const std::optional<Calculation> last = options.outputs.lastCalculation();
    if (!acceptedBeforeBuild(settings, last, host))
        return kExitRefused;
    PlannedOutputs outputs(options.outputs, texts);

    const std::optional<LatticeSource> source = loadSource(options, bench, texts, host);
    if (!source)
        return kExitRefused;
    if (host.stoppedBetweenSteps())
        return kExitCancelled;
    const bool fromHistogram = options.fromHistogram();
    applyOverrides(overrides, fromHistogram, bench);
    supplyLattice(*source, latticeOption(options), firstElement(overrides, bench), writesLattice(options, texts), bench,
                  texts, host);
    if (last >= Calculation::Pattern)
        checkPatternSource(bench, fromHistogram);
    const double diameter = fromHistogram ? longestDistance(bench.pdh) : bench.model.grainPrm.maxDist;
    if (!fittedToGrain(settings, diameter, last, host))
        return kExitRefused;
    return outputs.write(bench, settings, texts, host);
}

}  // namespace

CommandRunner addCalcCommand(CLI::App& app)
{
    CLI::App* command =
        app.add_subcommand("calc", "Load a grain model or a histogram from a file of the program and write the "
                                   "files asked for: the model, its histogram, pattern, G(r)");
    command->footer(kCalcFooter);
    auto options = std::make_shared<CalcCommandOptions>();
    CalcCommandOptions& o = *options;
    constexpr const char* kSource = "Source";
    o.nodesOption = command
                        ->add_option("--nodes", o.nodes,
                                     "nodes file: .ndl, .hcp, .xyz, DL_POLY (.poly, CONFIG, REVCON), .bap pair, "
                                     "or coordinates after a header")
                        ->type_name("FILE")
                        ->group(kSource);
    o.histOption =
        command->add_option("--hist", o.hist, "histogram file: .his, .lhs (a text table), .bhs (binary), .hsm summary")
            ->type_name("FILE")
            ->group(kSource);
    o.latticeOption = addSourceLatticeOption(*command, o.lattice)->group(kSource);
    o.elementOption =
        command->add_option("--element", o.element, "element of scFact.sft of the atoms A (default: the file's)")
            ->type_name("ELEMENT")
            ->group(kSource);
    o.element2Option = command
                           ->add_option("--element2", o.element2,
                                        "element of the atoms B of a model of two elements (default: the file's)")
                           ->type_name("ELEMENT")
                           ->group(kSource);
    o.atomsOption = command->add_option("--atoms", o.atoms, "atoms of the histogram's model (default: the file's)")
                        ->type_name("N")
                        ->group(kSource);
    o.outputs.add(*command, {"save-nodes", "pdh", "pattern", "gr"});
    addCalcOptions(*command, o.calc);
    return {command, [options](ConsoleHost& host) { return runCalc(*options, host); }};
}

}  // namespace grainex::cli
