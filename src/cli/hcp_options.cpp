#include "cli/hcp_options.h"

#include <cmath>
#include <sstream>

#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "model/hcp_build.h"
#include "model/hcp_dialog_rules.h"
#include "model/hcp_sequence.h"
#include "model/hcp_sequence_file.h"

namespace grainex::cli {
namespace {

std::optional<double> optionalNumber(const CLI::Option* option, const std::string& text)
{
    return given(option) ? std::optional<double>(numberValue(text)) : std::nullopt;
}

HcpLattice hcpLattice(const HcpOptions& options, const HcpEclp& eclp)
{
    HcpLatticeValues values{optionalNumber(options.aOption, options.a), optionalNumber(options.cOption, options.c),
                            optionalNumber(options.caOption, options.ca), eclp.given};
    const int hcpGiven = (values.a ? 1 : 0) + (values.c ? 1 : 0) + (values.ca ? 1 : 0);
    // The element's Eclp completes a single hcp value, or stands alone.
    if (!values.eclp && hcpGiven < 2)
        values.eclp = eclp.element;
    std::string error;
    const std::optional<HcpLattice> lattice = resolveHcpLattice(values, error);
    if (!lattice)
        throw CommandError("options --lattice, --hcp-a, --hcp-c, --hcp-ca: " + error);
    return *lattice;
}

void checkSequenceResult(const SequenceResult& result, const std::string& option)
{
    if (!result.ok())
        throw CommandError("option " + option + ": " + result.error);
}

// The sequence the chosen notation gives; a sphere's sequence is later cut
// to the layers it keeps, as the dialog's "OK" cuts it.
std::string hcpSequence(const HcpOptions& options, const StGrainPrm& grain, double a, double c, CalcHost& host)
{
    const bool sphere = grain.shape == kShapeSphere;
    if (given(options.periodicOption)) {
        if (sphere && given(options.layersOption))
            throw CommandError("option --layers is for cylinders: a sphere's periodic sequence covers the sphere");
        if (!sphere && !given(options.layersOption))
            throw CommandError("option --layers is needed: a cylinder's periodic sequence has the height it is given");
        std::string error;
        const std::optional<std::uint64_t> count = periodicLayerCount(grain, a, c, options.layers, error);
        if (!count)
            throw CommandError("option --layers: " + error);
        return idealSeq(options.periodic, *count);
    }
    if (given(options.layersOption))
        throw CommandError("option --layers needs --periodic");
    if (given(options.shortOption)) {
        const std::optional<std::uint64_t> layers =
            sphere ? std::optional<std::uint64_t>(hcpMinLayers(grain, c)) : std::nullopt;
        const SequenceResult result = shortNotationSequence(options.shortNotation, layers);
        checkSequenceResult(result, "--short");
        return result.sequence;
    }
    if (given(options.zhdanovOption)) {
        const SequenceResult result = zhdanovSequence(options.zhdanov);
        checkSequenceResult(result, "--zhdanov");
        return result.sequence;
    }
    if (given(options.sequenceFileOption)) {
        std::string sequence;
        if (!loadSequenceFile(options.sequenceFile, sequence, host))
            throw CommandError("option --sequence-file: the sequence file cannot be read");
        return sequence;
    }
    if (given(options.sequenceOption))
        return options.sequence;
    throw CommandError("an hcp grain needs its stacking: --sequence, --periodic, --short, --zhdanov or "
                       "--sequence-file");
}

}  // namespace

bool HcpOptions::anyGiven() const
{
    for (const CLI::Option* option :
         {aOption, cOption, caOption, sequenceOption, periodicOption, layersOption, shortOption, zhdanovOption,
          sequenceFileOption, uOption, saveSequenceOption, hexSectionOption, sublatticeOption})
        if (given(option))
            return true;
    return false;
}

void addHcpOptions(CLI::App& command, HcpOptions& o)
{
    constexpr const char* kHcp = "Hcp grain (--structure hcp; --lattice is Eclp)";
    o.aOption = addNumberOption(command, "--hcp-a", o.a, "a, the neighbour distance in a layer, angstrom")->group(kHcp);
    o.cOption = addNumberOption(command, "--hcp-c", o.c, "c, the layer spacing, angstrom")->group(kHcp);
    o.caOption = addNumberOption(command, "--hcp-ca", o.ca, "c/a")->group(kHcp);
    CLI::Option* sequence =
        command.add_option("--sequence", o.sequence, "stacking sequence, A, B and C (ABAC)")->group(kHcp);
    CLI::Option* periodic =
        command.add_option("--periodic", o.periodic, "a pattern repeated over the grain (AB)")->group(kHcp);
    CLI::Option* layers =
        command.add_option("--layers", o.layers, "layers of a periodic cylinder's sequence")->group(kHcp);
    CLI::Option* shortOption =
        command.add_option("--short", o.shortNotation, "short notation: a2(ab3(abc))")->group(kHcp);
    CLI::Option* zhdanov = command.add_option("--zhdanov", o.zhdanov, "Zhdanov notation: 1,2,3")->group(kHcp);
    CLI::Option* file =
        command.add_option("--sequence-file", o.sequenceFile, "sequence file (.sqq)")->type_name("FILE")->group(kHcp);
    for (CLI::Option* one : {sequence, periodic, shortOption, zhdanov, file})
        for (CLI::Option* other : {sequence, periodic, shortOption, zhdanov, file})
            if (one != other)
                one->excludes(other);
    o.sequenceOption = sequence;
    o.periodicOption = periodic;
    o.layersOption = layers;
    o.shortOption = shortOption;
    o.zhdanovOption = zhdanov;
    o.sequenceFileOption = file;
    o.hexSectionOption =
        command.add_flag("--hex-section", o.hexSection, "a cylinder of the hexagonal patch, not circular")->group(kHcp);
    CLI::Option* sublattice =
        command.add_flag("--sublattice", o.sublattice, "every atom gets a partner u*c above it")->group(kHcp);
    o.sublatticeOption = sublattice;
    o.uOption = addNumberOption(command, "--u", o.u, "height of the partner, in units of c")
                    ->capture_default_str()
                    ->needs(sublattice)
                    ->group(kHcp);
    o.saveSequenceOption =
        command.add_option("--save-sequence", o.saveSequence, "the built sequence as a sequence file (.sqq)")
            ->type_name("FILE")
            ->group(kHcp);
}

StHcpPrm hcpParameters(const HcpOptions& options, const HcpEclp& eclp, std::int32_t shape, double radius, bool biatomic,
                       CalcHost& host)
{
    if (biatomic && !options.sublattice)
        throw CommandError("option --element2 needs --sublattice: the partners carry the second element");
    if (given(options.hexSectionOption) && shape != kShapeCylinder)
        throw CommandError("option --hex-section needs --shape cylinder");
    StHcpPrm prm;
    setHcpLattice(prm, hcpLattice(options, eclp));
    prm.u = numberValue(options.u);
    prm.sublattice = options.sublattice;
    prm.circular = !options.hexSection;
    prm.stackTemplate = options.shortNotation;
    prm.template123 = options.zhdanov;
    StGrainPrm grain;
    grain.shape = shape;
    grain.radius = radius;
    grain.lattPrm = hcpGrainLattice(prm);
    prm.sequence = hcpSequence(options, grain, prm.a, prm.c, host);
    if (given(options.layersOption))
        prm.numOfLayers = static_cast<std::int32_t>(prm.sequence.size());
    return prm;
}

double hcpGrainLattice(const StHcpPrm& prm)
{
    return prm.a * std::sqrt(2.0);
}

void logHcpParameters(const StHcpPrm& prm, CalcHost& host)
{
    std::istringstream lines(hcpPrmText(prm));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        host.log(line);
    }
}

}  // namespace grainex::cli
