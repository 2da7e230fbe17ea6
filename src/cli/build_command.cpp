#include "cli/build_command.h"

#include <array>
#include <filesystem>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "cli/calc_settings.h"
#include "cli/checked_output.h"
#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "cli/output_kinds.h"
#include "common/data_folders.h"
#include "common/number_text.h"
#include "common/program_folder.h"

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
    std::array<std::string, 4> targets;  // of the output kinds, in their order
    std::array<const CLI::Option*, 4> targetOptions{};
    const CLI::Option *elementOption = nullptr, *element2Option = nullptr, *latticeOption = nullptr;
    CalcOptions calc;

    bool asked(const OutputKind& kind) const { return given(targetOptions[indexOf(kind)]); }
    const std::string& target(const OutputKind& kind) const { return targets[indexOf(kind)]; }
    static std::size_t indexOf(const OutputKind& kind)
    {
        return static_cast<std::size_t>(&kind - outputKinds().data());
    }
};

LatticeChoice structureChoice(const std::string& name)
{
    return name == "sc"    ? LatticeChoice::Sc
           : name == "bcc" ? LatticeChoice::Bcc
           : name == "fcc" ? LatticeChoice::Fcc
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
    const std::int32_t index = atomIndex(name, table);
    if (index < 0)
        throw CommandError("unknown element '" + name + "': it is not in " + kElementTableFile);
    return {index, name};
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

BuildInputs buildInputs(const BuildOptions& options, const ElementTable& table)
{
    BuildInputs in;
    in.lattice = structureChoice(options.structure);
    in.shape = options.shape == "cube" ? kShapeCube : kShapeSphere;

    const Element first = elementOption(options.elementOption, options.element, table);
    in.biatomic = given(options.element2Option);
    const Element second = in.biatomic ? elementOption(options.element2Option, options.element2, table) : first;
    if (in.biatomic && in.lattice != LatticeChoice::ZincBlende)
        throw CommandError("option --element2 needs --structure zb: only zinc-blende grains have two elements");
    in.elemIndex1 = first.index;
    in.atomName1 = first.name;
    in.elemIndex2 = second.index;
    in.atomName2 = second.name;
    in.latticeText = latticeText(options, first, table);
    in.radiusText = options.radius;
    return in;
}

struct PlannedOutput {
    const OutputKind* kind;
    std::filesystem::path target;
    std::unique_ptr<CheckedOutput> file;
};

// Opens every output asked for: an unwritable one ends the command before the
// grain is built. Two options that lead to one file, whatever names they give
// it, are refused before any file is opened.
std::vector<PlannedOutput> plannedOutputs(const BuildOptions& options)
{
    std::vector<PlannedOutput> planned;
    for (const OutputKind& kind : outputKinds()) {
        if (!options.asked(kind))
            continue;
        const std::string& target = options.target(kind);
        const std::string option = "--" + std::string(kind.outputOption);
        if (target.empty())
            throw CommandError("option " + option + " needs a file name");
        for (const PlannedOutput& earlier : planned)
            if (sameFile(earlier.target, target))
                throw CommandError("options --" + std::string(earlier.kind->outputOption) + " and " + option +
                                   " name the same file");
        planned.push_back({&kind, target, nullptr});
    }
    for (PlannedOutput& output : planned)
        output.file = std::make_unique<CheckedOutput>(output.target);
    return planned;
}

// The result of the calculation, with whatever it needs computed first; false
// when a calculation refused or was stopped, and the host has the message.
bool calculated(Calculation wanted, Workbench& bench, const CalcSettings& settings, ConsoleHost& host)
{
    const ConsoleHost::ProgressShown progress(host);
    return bench.runChain(wanted, settings.pdh, settings.pattern, settings.gr, host);
}

// Each file is written, whole, as soon as its result is there.
int writeOutputs(std::vector<PlannedOutput>& outputs, Workbench& bench, const CalcSettings& settings, ConsoleHost& host)
{
    for (PlannedOutput& output : outputs) {
        // Ctrl-C during a step that does not watch for it stops before the next one.
        if (host.terminated()) {
            host.msgDlgErr(kTerminatedMessage);
            return kExitCancelled;
        }
        const std::optional<Calculation> calculation = output.kind->calculation;
        // A stopped calculation has reported the stop itself.
        if (calculation && !calculated(*calculation, bench, settings, host))
            return host.terminated() && !host.failed() ? kExitCancelled : kExitRefused;
        output.kind->write(output.file->stream(), bench, settings);
        output.file->commit();
    }
    return kExitSuccess;
}

}  // namespace

namespace {

constexpr const char* kBuildFooter =
    "A result needs the ones before it: --gr alone computes the histogram and the pattern\n"
    "first, with their options. Files are written whole or not at all, in the order\n"
    "--xyz, --pdh, --pattern, --gr; text lines end with CR LF.\n"
    "Exit status: 0 done, 2 bad input, a refused calculation or an unwritable output,\n"
    "130, 143, 129 stopped by SIGINT (Ctrl-C), SIGTERM, SIGHUP.";

int runBuild(const BuildOptions& options, ConsoleHost& host)
{
    Workbench bench;
    // The user's edited copy of the table first, as the desktop program reads it;
    // where there is none at all, the reading reports it missing beside the program.
    const std::filesystem::path program = programFolder();
    const auto tableFolder = dataFileFolder(dataFoldersOf(userConfigFolder(), program), kElementTableFile);
    if (!fileSctRead(tableFolder.value_or(program), bench.elements, host))
        return kExitRefused;
    const BuildInputs inputs = buildInputs(options, bench.elements);
    CalcSettings settings = calcSettings(options.calc);
    const std::optional<Calculation> last = lastCalculation([&](const OutputKind& k) { return options.asked(k); });
    if (last >= Calculation::Pattern && inputs.elemIndex1 < 0)
        throw CommandError(
            "option --element is needed: a diffraction pattern weights the pairs by its scattering factors");
    if (!acceptedBeforeBuild(settings, last, host))
        return kExitRefused;
    std::vector<PlannedOutput> outputs = plannedOutputs(options);

    if (bench.build(inputs, host) != BuildStatus::Built)
        return host.terminated() ? kExitCancelled : kExitRefused;
    if (!fittedToGrain(settings, bench.model.grainPrm, last, host))
        return kExitRefused;
    return writeOutputs(outputs, bench, settings, host);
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
    addChoiceOption(*command, "--structure", o.structure, {"sc", "bcc", "fcc", "zb"},
                    "lattice; zb is zinc blende, diamond-like with one element")
        ->required()
        ->group(kGrain);
    o.elementOption =
        command->add_option("--element", o.element, "element of scFact.sft (default: none; a pattern needs one)")
            ->type_name("ELEMENT")
            ->group(kGrain);
    o.element2Option = command->add_option("--element2", o.element2, "second element: a biatomic zinc-blende grain")
                           ->type_name("ELEMENT")
                           ->group(kGrain);
    o.latticeOption =
        addNumberOption(*command, "--lattice", o.lattice, "lattice parameter, angstrom (default: the element's)")
            ->group(kGrain);
    addNumberOption(*command, "--radius", o.radius, "grain size, angstrom")->capture_default_str()->group(kGrain);
    addChoiceOption(*command, "--shape", o.shape, {"sphere", "cube"}, "grain shape")
        ->capture_default_str()
        ->group(kGrain);
    for (const OutputKind& kind : outputKinds()) {
        const std::size_t i = BuildOptions::indexOf(kind);
        o.targetOptions[i] =
            command->add_option("--" + std::string(kind.outputOption), o.targets[i], std::string(kind.description))
                ->type_name("FILE")
                ->group("Files");
    }
    addCalcOptions(*command, o.calc);
    return {command, [options](ConsoleHost& host) { return runBuild(*options, host); }};
}

}  // namespace grainex::cli
