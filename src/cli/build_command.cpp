#include "cli/build_command.h"

#include <array>
#include <filesystem>
#include <iostream>
#include <utility>
#include <vector>

#include "cli/calc_settings.h"
#include "cli/output_file.h"
#include "cli/output_kinds.h"
#include "common/number_text.h"
#include "common/program_folder.h"

namespace grainex::cli {
namespace {

constexpr std::array<std::pair<std::string_view, LatticeChoice>, 4> kStructures = {{
    {"sc", LatticeChoice::Sc},
    {"bcc", LatticeChoice::Bcc},
    {"fcc", LatticeChoice::Fcc},
    {"zb", LatticeChoice::ZincBlende},
}};
constexpr std::array<std::pair<std::string_view, std::int32_t>, 2> kShapes = {{
    {"sphere", kShapeSphere},
    {"cube", kShapeCube},
}};
constexpr std::array<KnownOption, 7> kGrainOptions = {{
    {"structure"},
    {"element"},
    {"element2"},
    {"lattice"},
    {"radius"},
    {"shape"},
    {"help", false},
}};

std::vector<KnownOption> buildOptions()
{
    std::vector<KnownOption> options(kGrainOptions.begin(), kGrainOptions.end());
    for (const OutputKind& kind : outputKinds())
        options.push_back({kind.outputOption});
    const auto settings = calcSettingOptions();
    options.insert(options.end(), settings.begin(), settings.end());
    return options;
}

struct Element {
    std::int32_t index = -1;  // row of the element table; -1 = no element
    std::string name = "X";
};

Element elementOption(const ParsedOptions& options, std::string_view option, const ElementTable& table)
{
    const auto name = options.value(option);
    if (!name)
        return {};
    const std::int32_t index = atomIndex(*name, table);
    if (index < 0)
        throw CommandError("unknown element '" + *name + "': it is not in " + kElementTableFile);
    return {index, *name};
}

// Without --lattice, the element's own lattice parameter from the table.
std::string latticeText(const ParsedOptions& options, const Element& element, const ElementTable& table)
{
    if (const auto text = options.value("lattice"))
        return *text;
    if (element.index >= 0 && table[static_cast<std::size_t>(element.index)].lc > 0)
        return defaultNumText(table[static_cast<std::size_t>(element.index)].lc);
    throw CommandError("option --lattice is needed: no lattice parameter is known for " + element.name);
}

BuildInputs buildInputs(const ParsedOptions& options, const ElementTable& table)
{
    BuildInputs in;
    const auto structure = choiceOption<LatticeChoice>(options, "structure", kStructures);
    if (!structure)
        throw CommandError("option --structure is needed: sc, bcc, fcc or zb");
    in.lattice = *structure;
    in.shape = choiceOption<std::int32_t>(options, "shape", kShapes).value_or(kShapeSphere);

    const Element first = elementOption(options, "element", table);
    const Element second = options.has("element2") ? elementOption(options, "element2", table) : first;
    in.biatomic = options.has("element2");
    if (in.biatomic && in.lattice != LatticeChoice::ZincBlende)
        throw CommandError("option --element2 needs --structure zb: only zinc-blende grains have two elements");
    in.elemIndexL = first.index;
    in.elemNameL = first.name;
    in.elemIndexR = second.index;
    in.elemNameR = second.name;
    in.latticeText = latticeText(options, first, table);
    in.radiusText = options.valueOr("radius", "15");
    return in;
}

struct PlannedOutput {
    const OutputKind* kind;
    std::filesystem::path target;
    std::unique_ptr<OutputFile> file;
};

// Opens every output asked for: an unwritable one ends the command before the
// grain is built. Two options that lead to one file, whatever names they give
// it, are refused before any file is opened.
std::vector<PlannedOutput> plannedOutputs(const ParsedOptions& options)
{
    std::vector<PlannedOutput> planned;
    for (const OutputKind& kind : outputKinds()) {
        const auto target = options.value(kind.outputOption);
        if (!target)
            continue;
        const std::string option = "--" + std::string(kind.outputOption);
        if (target->empty())
            throw CommandError("option " + option + " needs a file name");
        for (const PlannedOutput& earlier : planned)
            if (sameFile(earlier.target, *target))
                throw CommandError("options --" + std::string(earlier.kind->outputOption) + " and " + option +
                                   " name the same file");
        planned.push_back({&kind, *target, nullptr});
    }
    for (PlannedOutput& output : planned)
        output.file = std::make_unique<OutputFile>(output.target);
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
int writeOutputs(std::vector<PlannedOutput>& outputs, Workbench& bench, const CalcSettings& settings,
                 ConsoleHost& host)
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

void printBuildUsage(std::ostream& out)
{
    out << "usage: grainex-cli build --structure sc|bcc|fcc|zb [--element Cu] [--element2 S]\n"
           "                         [--lattice 3.615] [--radius 15] [--shape sphere|cube]\n"
           "                         [--xyz model.xyz] [--pdh hist.txt] [--pattern patt.txt] [--gr gr.txt]\n"
           "                         [--bin 0.0625] [--mode one|two]\n"
           "                         [--lambda 0.561 | --anode Cr|Co|Cu|Mo|Ag] [--start 5] [--stop 150] [--step 0.05]\n"
           "                         [--extrapolate] [--sq-with-sf] [--tds [--amp-a 1] [--amp-b 1]]\n"
           "                         [--gr-start 0] [--gr-stop D] [--gr-step 0.01] [--window lorch|boxcar]\n"
           "Builds an ideal grain centred at the origin and writes the requested files. A result\n"
           "needs the ones before it: --gr alone computes the histogram and the pattern first,\n"
           "with their options.\n"
           "Grain:\n"
           "  --structure S  sc, bcc, fcc or zb (zinc blende; diamond-like with one element)\n"
           "  --element E    element of scFact.sft (default: X, no element; a pattern needs one)\n"
           "  --element2 E   second element, makes a zinc-blende grain biatomic\n"
           "  --lattice A    lattice parameter in angstrom (default: the element's, from scFact.sft)\n"
           "  --radius R     grain size in angstrom (default 15)\n"
           "  --shape S      sphere (default) or cube\n"
           "Files:\n"
           "  --xyz FILE     the model's atoms in XYZ format\n"
           "  --pdh FILE     the pair distance histogram as a text table\n"
           "  --pattern FILE the diffraction pattern: 2theta (deg), Q, S, I [, S with TDS]\n"
           "  --gr FILE      the reduced pair distribution function: r, G(r)\n"
           "Pair distance histogram:\n"
           "  --bin W        bin width in angstrom (default 0.0625)\n"
           "  --mode M       two: each distance is shared between the two enclosing grid points\n"
           "                 (default); one: it counts at the grid point at or below it\n"
           "Diffraction pattern by the Debye equation:\n"
           "  --lambda L     wavelength in angstrom (default 0.561, the Ag anode's)\n"
           "  --anode A      X-ray anode, sets the wavelength: Cr, Co, Cu, Mo or Ag (not with --lambda)\n"
           "  --start/--stop/--step  2theta grid in degrees (default 5, 150, 0.05)\n"
           "  --extrapolate  extend the pattern down to 2theta = 0\n"
           "  --sq-with-sf   biatomic S(Q) with the scattering factors\n"
           "  --tds          damp S by thermal vibration with the amplitudes in angstrom\n"
           "                 --amp-a U (default 1) and --amp-b U (default: --amp-a; \"\" for none)\n"
           "G(r):\n"
           "  --gr-start/--gr-stop/--gr-step  r grid in angstrom (default 0, the grain's diameter, 0.01)\n"
           "  --window W     lorch (default) or boxcar\n"
           "Files are written whole or not at all, in the order above; text lines end with CR LF.\n"
           "Exit status: 0 done, 2 bad input or unwritable output, 130 stopped by Ctrl-C.\n";
}

int runBuild(std::span<const std::string> args, ConsoleHost& host)
{
    const ParsedOptions options = parseOptions(args, buildOptions());
    if (options.has("help")) {
        printBuildUsage(std::cout);
        return kExitSuccess;
    }
    Workbench bench;
    if (!fileSctRead(programFolder(), bench.elements, host))
        return kExitRefused;
    const BuildInputs inputs = buildInputs(options, bench.elements);
    CalcSettings settings = calcSettings(options);
    const std::optional<Calculation> last = lastCalculation(options);
    if (last >= Calculation::Pattern && inputs.elemIndexL < 0)
        throw CommandError("option --element is needed: a diffraction pattern weights the pairs by its scattering factors");
    if (!acceptedBeforeBuild(settings, last, host))
        return kExitRefused;
    std::vector<PlannedOutput> outputs = plannedOutputs(options);

    if (bench.build(inputs, host) != BuildStatus::Built || !fittedToGrain(settings, bench.model.grainPrm, last, host))
        return kExitRefused;
    return writeOutputs(outputs, bench, settings, host);
}

}  // namespace grainex::cli
