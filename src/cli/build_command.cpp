#include "cli/build_command.h"

#include <memory>

#include "cli/calc_settings.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/hcp_options.h"
#include "cli/loaded_source.h"
#include "cli/planned_outputs.h"
#include "common/number_text.h"
#include "model/hcp_sequence_file.h"

namespace grainex::cli {
namespace {

// The build subcommand's options as they stand on the command line.
struct BuildOptions {
    std::string structure;
    std::string element;
    std::string element2;
    std::string lattice;
    std::string radius = "15";
    std::string shape = "sphere";
    HcpOptions hcp;
    OutputOptions outputs;
    const CLI::Option *elementOption = nullptr, *element2Option = nullptr, *latticeOption = nullptr;
    CalcOptions calc;
};

LatticeChoice structureChoice(const std::string& name)
{
    return name == "sc"    ? LatticeChoice::Sc
           : name == "bcc" ? LatticeChoice::Bcc
           : name == "fcc" ? LatticeChoice::Fcc
           : name == "hcp" ? LatticeChoice::Hcp
                           : LatticeChoice::ZincBlende;
}

struct Element {
    std::int32_t index = -1;  // row of the element table; -1 = no element
    std::string name = "X";
};

Element elementOption(const CLI::Option* option, const std::string& name, const ElementTable& table)
{
    if (!given(option))
        return {};
    return {knownElement(name, table), name};
}

// Without --lattice, the element's own lattice parameter from the table.
std::string latticeText(const BuildOptions& options, const Element& element, const ElementTable& table)
{
    if (given(options.latticeOption))
        return options.lattice;
    if (element.index >= 0 && table[static_cast<std::size_t>(element.index)].lc > 0)
        return defaultNumText(table[static_cast<std::size_t>(element.index)].lc);
    throw CommandError("option --lattice is needed: no lattice parameter is known for " + element.name);
}

HcpEclp hcpEclp(const BuildOptions& options, const Element& element, const ElementTable& table)
{
    HcpEclp eclp;
    if (given(options.latticeOption))
        eclp.given = numberValue(options.lattice);
    if (element.index >= 0 && table[static_cast<std::size_t>(element.index)].lc > 0)
        eclp.element = table[static_cast<std::size_t>(element.index)].lc;
    return eclp;
}

std::int32_t shapeCode(const std::string& name)
{
    return name == "cube" ? kShapeCube : name == "cylinder" ? kShapeCylinder : kShapeSphere;
}

void checkShapeAndStructure(const BuildOptions& options, LatticeChoice lattice, std::int32_t shape)
{
    const bool hcp = lattice == LatticeChoice::Hcp;
    if (hcp && shape == kShapeCube)
        throw CommandError("option --shape cube is for cubic lattices: an hcp grain is a sphere or a cylinder");
    if (!hcp && shape == kShapeCylinder)
        throw CommandError("option --shape cylinder needs --structure hcp");
    if (!hcp && options.hcp.anyGiven())
        throw CommandError("the hcp options need --structure hcp");
}

BuildInputs buildInputs(const BuildOptions& options, const ElementTable& table, CalcHost& host)
{
    BuildInputs in;
    in.lattice = structureChoice(options.structure);
    in.shape = shapeCode(options.shape);
    checkShapeAndStructure(options, in.lattice, in.shape);
    const bool hcp = in.lattice == LatticeChoice::Hcp;

    const Element first = elementOption(options.elementOption, options.element, table);
    in.biatomic = given(options.element2Option);
    const Element second = in.biatomic ? elementOption(options.element2Option, options.element2, table) : first;
    if (in.biatomic && in.lattice != LatticeChoice::ZincBlende && !hcp)
        throw CommandError(
            "option --element2 needs --structure zb or hcp: only zinc-blende and hcp grains have two elements");
    in.elemIndex1 = first.index;
    in.atomName1 = first.name;
    in.elemIndex2 = second.index;
    in.atomName2 = second.name;
    in.radiusText = options.radius;
    if (!hcp) {
        in.latticeText = latticeText(options, first, table);
        return in;
    }
    in.hcp = hcpParameters(options.hcp, hcpEclp(options, first, table), in.shape, numberValue(options.radius),
                           in.biatomic, host);
    in.latticeText = defaultNumText(hcpGrainLattice(*in.hcp));
    return in;
}

constexpr const char* kBuildFooter =
    "A result needs the ones before it: --gr alone computes the histogram and the pattern\n"
    "first, with their options. Files are written whole or not at all, in the order\n"
    "--xyz, --save-nodes, --pdh, --pattern, --gr; text lines end with CR LF.\n"
    "Exit status: 0 done, 2 bad input, a refused calculation or an unwritable output,\n"
    "130, 143, 129 stopped by SIGINT (Ctrl-C), SIGTERM, SIGHUP.";

int runBuild(const BuildOptions& options, ConsoleHost& host)
{
    Workbench bench;
    FileTexts texts = options.outputs.fileTexts();
    if (!readElementTable(bench.elements, host))
        return kExitRefused;
    const BuildInputs inputs = buildInputs(options, bench.elements, host);
    texts.latticeText = inputs.latticeText;
    texts.radiusText = inputs.radiusText;
    CalcSettings settings = calcSettings(options.calc);
    const std::optional<Calculation> last = options.outputs.lastCalculation();
    if (last >= Calculation::Pattern && inputs.elemIndex1 < 0)
        throw CommandError(
            "option --element is needed: a diffraction pattern weights the pairs by its scattering factors");
    if (!acceptedBeforeBuild(settings, last, host))
        return kExitRefused;
    PlannedOutputs outputs(options.outputs);

    if (bench.build(inputs, host) != BuildStatus::Built)
        return host.terminated() ? kExitCancelled : kExitRefused;
    if (inputs.hcp) {
        logHcpParameters(bench.model.hcpPrm, host);
        if (given(options.hcp.saveSequenceOption) &&
            !saveSequenceFile(options.hcp.saveSequence, bench.model.hcpPrm.sequence, texts.date, texts.time, host))
            return kExitRefused;
    }
    if (!fittedToGrain(settings, bench.model.grainPrm.maxDist, last, host))
        return kExitRefused;
    return outputs.write(bench, settings, texts, host);
}

}  // namespace

CommandRunner addBuildCommand(CLI::App& app)
{
    CLI::App* command = app.add_subcommand("build", "Build an ideal grain centred at the origin and write the "
                                                    "files asked for: its model, histogram, pattern, G(r)");
    command->footer(kBuildFooter);
    auto options = std::make_shared<BuildOptions>();
    BuildOptions& o = *options;
    constexpr const char* kGrain = "Grain";
    addChoiceOption(*command, "--structure", o.structure, {"sc", "bcc", "fcc", "zb", "hcp"},
                    "lattice; zb is zinc blende, diamond-like with one element; hcp is stacked layer by layer")
        ->required()
        ->group(kGrain);
    o.elementOption =
        command->add_option("--element", o.element, "element of scFact.sft (default: none; a pattern needs one)")
            ->type_name("ELEMENT")
            ->group(kGrain);
    o.element2Option =
        command->add_option("--element2", o.element2, "second element: a biatomic zinc-blende or hcp grain")
            ->type_name("ELEMENT")
            ->group(kGrain);
    o.latticeOption =
        addNumberOption(*command, "--lattice", o.lattice, "lattice parameter, angstrom (default: the element's)")
            ->group(kGrain);
    addNumberOption(*command, "--radius", o.radius, "grain size, angstrom")->capture_default_str()->group(kGrain);
    addChoiceOption(*command, "--shape", o.shape, {"sphere", "cube", "cylinder"},
                    "grain shape; a cylinder (hcp) has the grain size as its radius")
        ->capture_default_str()
        ->group(kGrain);
    addHcpOptions(*command, o.hcp);
    o.outputs.add(*command, {"xyz", "save-nodes", "pdh", "pattern", "gr"});
    addCalcOptions(*command, o.calc);
    return {command, [options](ConsoleHost& host) { return runBuild(*options, host); }};
}

}  // namespace grainex::cli
