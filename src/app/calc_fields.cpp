#include "app/calc_fields.h"

#include "common/number_text.h"

namespace grainex {

std::optional<double> numberFromField(std::string_view text, CalcHost& host)
{
    const auto value = parseNumber(text);
    if (!value)
        host.msgDlgErr(conversionError(text));
    return value;
}

std::optional<PdhSettings> pdhSettingsFromFields(const std::string& binWidth, bool oneBinMode, CalcHost& host)
{
    const auto width = numberFromField(binWidth, host);
    if (!width)
        return std::nullopt;
    return PdhSettings{*width, oneBinMode};
}

namespace {
std::optional<TdsAmplitudes> tdsFromFields(const PatternFields& f, CalcHost& host)
{
    TdsAmplitudes amplitudes;
    const auto ampA = numberFromField(f.ampA, host);
    if (!ampA)
        return std::nullopt;
    amplitudes.ampA = *ampA;
    amplitudes.ampB.reset();
    if (!f.ampB.empty()) {
        amplitudes.ampB = numberFromField(f.ampB, host);
        if (!amplitudes.ampB)
            return std::nullopt;
    }
    return amplitudes;
}
}  // namespace

std::optional<PatternSettings> patternSettingsFromFields(const PatternFields& f, CalcHost& host)
{
    PatternSettings settings;
    StDiffPrm& prm = settings.prm;
    prm.anode = f.anode;
    prm.sWithSf = f.sWithSf;
    prm.extrapolate = f.extrapolate;
    prm.fileName.clear();
    for (const auto& [text, value] : {std::pair{&f.lambda, &prm.lambda}, std::pair{&f.start, &prm.start},
                                      std::pair{&f.stop, &prm.stop}, std::pair{&f.step, &prm.step}}) {
        const auto number = numberFromField(*text, host);
        if (!number)
            return std::nullopt;
        *value = *number;
    }
    settings.tds.reset();
    if (f.tds) {
        settings.tds = tdsFromFields(f, host);
        if (!settings.tds)
            return std::nullopt;
    }
    return settings;
}

StDiffPrm describedDiffPrm(const StDiffPattern& pattern, const PatternFields& fields)
{
    if (pattern.present())
        return pattern.prm;
    StDiffPrm radiation;
    radiation.anode = fields.anode;
    radiation.lambda = parseNumber(fields.lambda).value_or(0);
    return radiation;
}

std::optional<GrSettings> grSettingsFromFields(const GrFields& f, CalcHost& host)
{
    GrSettings settings;
    settings.lorch = f.lorch;
    for (const auto& [text, value] : {std::pair{&f.start, &settings.start}, std::pair{&f.stop, &settings.stop},
                                      std::pair{&f.step, &settings.step}}) {
        const auto number = numberFromField(*text, host);
        if (!number)
            return std::nullopt;
        *value = *number;
    }
    return settings;
}

}  // namespace grainex
