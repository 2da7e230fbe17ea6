#include "cli/calc_settings.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "common/number_text.h"
#include "diffraction/radiation.h"

namespace grainex::cli {
namespace {

constexpr std::array<KnownOption, 16> kOptions = {{
    {"bin"},
    {"mode"},
    {"lambda"},
    {"anode"},
    {"start"},
    {"stop"},
    {"step"},
    {"extrapolate", false},
    {"sq-with-sf", false},
    {"tds", false},
    {"amp-a"},
    {"amp-b"},
    {"gr-start"},
    {"gr-stop"},
    {"gr-step"},
    {"window"},
}};
constexpr std::array<std::pair<std::string_view, bool>, 2> kModes = {{{"one", true}, {"two", false}}};
constexpr std::array<std::pair<std::string_view, bool>, 2> kWindows = {{{"lorch", true}, {"boxcar", false}}};

bool reaches(std::optional<Calculation> last, Calculation calculation)
{
    return last && *last >= calculation;
}

// The grid options "<prefix>start", "<prefix>stop" and "<prefix>step".
void readGrid(const ParsedOptions& options, const std::string& prefix, double& start, double& stop, double& step)
{
    start = numberOption(options, prefix + "start", start);
    stop = numberOption(options, prefix + "stop", stop);
    step = numberOption(options, prefix + "step", step);
}

// Two-bin mode by default: one-bin mode puts every distance up to a bin low,
// which moves the lines of a pattern (the Cu 139.8° line by 2° at 0.0625 Å).
PdhSettings pdhSettings(const ParsedOptions& options)
{
    PdhSettings settings{.binWidth = 0.0625, .oneBinMode = false};
    settings.binWidth = numberOption(options, "bin", settings.binWidth);
    settings.oneBinMode = choiceOption<bool>(options, "mode", kModes).value_or(settings.oneBinMode);
    return settings;
}

// The anode named by --anode, if given; "Custom", the first anode, has no
// wavelength of its own and cannot be named.
std::optional<StXRay> namedAnode(const ParsedOptions& options)
{
    const auto anodes = std::span(xrayAnodes()).subspan(1);
    std::vector<std::string_view> names;
    for (const StXRay& anode : anodes)
        names.push_back(anode.name);
    const auto index = choiceIndex(options, "anode", names);
    return index ? std::optional<StXRay>(anodes[*index]) : std::nullopt;
}

// --anode sets the wavelength; --lambda names the anode whose wavelength is
// written exactly so, else "Custom".
void readRadiation(const ParsedOptions& options, StDiffPrm& settings)
{
    const auto lambdaText = options.value("lambda");
    if (lambdaText && options.has("anode"))
        throw CommandError("options --lambda and --anode exclude each other: the anode sets the wavelength");
    if (lambdaText) {
        settings.lambda = numberOption(options, "lambda", settings.lambda);
        settings.anode = xrayAnodes()[anodeForLambda(*lambdaText)].name;
    } else if (const auto anode = namedAnode(options)) {
        settings.lambda = parseNumber(anode->lambda).value();
        settings.anode = anode->name;
    }
}

// The vibration amplitudes of --tds: --amp-b defaults to --amp-a, so one
// amplitude serves both sublattices; an empty --amp-b damps with --amp-a alone.
std::optional<TdsAmplitudes> tdsAmplitudes(const ParsedOptions& options)
{
    if (!options.has("tds")) {
        if (options.has("amp-a") || options.has("amp-b"))
            throw CommandError("options --amp-a and --amp-b need --tds");
        return std::nullopt;
    }
    TdsAmplitudes amplitudes;
    amplitudes.ampA = numberOption(options, "amp-a", amplitudes.ampA);
    if (options.valueOr("amp-b", "x").empty())
        amplitudes.ampB.reset();
    else
        amplitudes.ampB = numberOption(options, "amp-b", amplitudes.ampA);
    return amplitudes;
}

PatternSettings patternSettings(const ParsedOptions& options)
{
    PatternSettings settings;
    StDiffPrm& prm = settings.prm;
    readRadiation(options, prm);
    readGrid(options, "", prm.start, prm.stop, prm.step);
    prm.extrapolate = options.has("extrapolate");
    prm.sWithSf = options.has("sq-with-sf");
    settings.tds = tdsAmplitudes(options);
    return settings;
}

GrSettings grSettings(const ParsedOptions& options)
{
    GrSettings settings;
    readGrid(options, "gr-", settings.start, settings.stop, settings.step);
    settings.lorch = choiceOption<bool>(options, "window", kWindows).value_or(settings.lorch);
    return settings;
}

}  // namespace

std::span<const KnownOption> calcSettingOptions()
{
    return kOptions;
}

CalcSettings calcSettings(const ParsedOptions& options)
{
    return {pdhSettings(options), patternSettings(options), grSettings(options), options.has("gr-stop")};
}

bool acceptedBeforeBuild(const CalcSettings& settings, std::optional<Calculation> last, CalcHost& host)
{
    if (reaches(last, Calculation::Pattern) && !checkDiffPrm(settings.pattern.prm, host))
        return false;
    return !(reaches(last, Calculation::Gr) && settings.grStopGiven) || checkGrRange(settings.gr.start, settings.gr.stop, settings.gr.step, host);
}

bool fittedToGrain(CalcSettings& settings, const StGrainPrm& grain, std::optional<Calculation> last, CalcHost& host)
{
    if (settings.grStopGiven)
        return true;
    settings.gr.stop = grain.maxDist;
    return !reaches(last, Calculation::Gr) || checkGrRange(settings.gr.start, settings.gr.stop, settings.gr.step, host);
}

}  // namespace grainex::cli
