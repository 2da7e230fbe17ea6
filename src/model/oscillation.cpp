/*
 * Turns an oscillation over the grain radius into bars, each with a start, an end, a value and a
 * colour, which oscillationSections then passes on as a shell table. The bars come from a damped
 * sine or a straight line in formulaBars, or from the rows of an editable table in manualBars.
 * Both take their input as text and answer bad input with a message to the host and no result. The
 * row functions prepare and edit that table, and the ini functions load and store the formula
 * texts and file names.
 */
#include "model/oscillation.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "common/number_text.h"
#include "model/shells_file.h"

namespace grainex {
namespace {

constexpr const char* kOscSection = "oscshell";

// Also false for NaN, since a comparison with it fails. formulaValues needs this before its casts,
// as converting a double beyond the float range is undefined.
bool fitsSingle(double value)
{
    return std::fabs(value) <= std::numeric_limits<float>::max();
}

// The number of a formula field, or nothing after the conversion error.
std::optional<double> fieldNumber(const std::string& text, CalcHost& host)
{
    const auto value = parseNumber(text);
    if (!value)
        host.msgDlgErr(conversionError(text));
    return value;
}

std::optional<std::int64_t> fieldCount(const std::string& text, CalcHost& host)
{
    const auto value = parseInteger(text);
    if (!value)
        host.msgDlgErr(integerConversionError(text));
    return value;
}

struct FormulaValues {
    float amp, atten, phase, radius;
    std::int64_t n, m;
};

// Each field is read only if the one before it was good, so the user gets one message, for the
// first bad field.
std::optional<FormulaValues> formulaValues(const OscFormula& f, double radius, CalcHost& host)
{
    const auto amp = fieldNumber(f.amp, host);
    const auto atten = amp ? fieldNumber(f.atten, host) : std::nullopt;
    const auto n = atten ? fieldCount(f.n, host) : std::nullopt;
    const auto m = n ? fieldCount(f.m, host) : std::nullopt;
    const auto phase = m ? fieldNumber(f.phase, host) : std::nullopt;
    if (!phase)
        return std::nullopt;
    // The limit is tested by division because N·M itself could overflow; M is known to be at least
    // 1 by then. With a limit of 1000 and M = 6 the quotient is 166, so N = 166 passes with 996
    // bars and 167 does not.
    if (*n < 1 || *m < 1 || *n > kMaxOscBars / *m) {
        host.msgDlgErr("N and M should be whole numbers greater than 0, N·M at most " + std::to_string(kMaxOscBars));
        return std::nullopt;
    }
    if (!(radius > 0) || !fitsSingle(radius) || !fitsSingle(*amp) || !fitsSingle(*atten) || !fitsSingle(*phase)) {
        host.msgDlgErr("ERROR. Check the grain radius and the values of the formula");
        return std::nullopt;
    }
    return FormulaValues{static_cast<float>(*amp),
                         static_cast<float>(*atten),
                         static_cast<float>(*phase),
                         static_cast<float>(radius),
                         *n,
                         *m};
}

struct ManualRow {
    double amp, xMin, xMax, phase;
    std::int64_t steps;
};

// Stays silent on bad input; manualBars reports the row number. At least one step is required
// because the row's span is divided by it.
std::optional<ManualRow> manualRow(const OscRow& row)
{
    const auto amp = parseNumber(row.amp), xMin = parseNumber(row.xMin), xMax = parseNumber(row.xMax);
    const auto phase = parseNumber(row.phase);
    const auto steps = parseInteger(row.steps);
    if (!amp || !xMin || !xMax || !phase || !steps || *steps < 1)
        return std::nullopt;
    return ManualRow{*amp, *xMin, *xMax, *phase, *steps};
}

}  // namespace

std::uint32_t barColour(BarColours scheme, std::size_t index, double value)
{
    switch (scheme) {
    case BarColours::Black:
        return 0;
    case BarColours::Shells:
        return shellColour(index);
    case BarColours::UpDown:
        break;
    }
    return strainColour(value);
}

std::optional<OscPlot> formulaBars(const OscFormula& formula, double radius, CalcHost& host)
{
    const auto values = formulaValues(formula, radius, host);
    if (!values)
        return std::nullopt;
    const auto [amp, atten, phase, r, n, m] = *values;
    const float length = r / static_cast<float>(n);
    // N - 1 full periods fit into the radius, so N = 1 leaves just the sine of the phase. N = 2, M
    // = 6 and radius 12 give one period over 12 bars of width 1.
    const float omega = 2 * std::numbers::pi_v<float> * static_cast<float>(n - 1) / r;
    const float width = length / static_cast<float>(m);
    OscPlot plot;
    const std::int64_t count = n * m;
    plot.bars.reserve(static_cast<std::size_t>(count));
    for (std::int64_t k = 0; k < count; ++k) {
        // Edges come from the index rather than a running sum, so rounding errors do not add up
        // and each end meets the next start.
        const float x = static_cast<float>(k) * width;
        const float end = static_cast<float>(k + 1) * width;
        // The value is taken at the bar's inner edge, and the linear form ignores omega and phase.
        // In the example above, amp 1, atten -0.125 and a phase of a quarter turn give 1 for the
        // first bar and about -0.47 for the seventh.
        const float v = formula.linear ? atten * x + amp : amp * std::exp(atten * x) * std::sin(omega * x + phase);
        plot.bars.push_back({x, end, v, shellColour(static_cast<std::size_t>(k))});
    }
    plot.memo = {"===============", "\xE2\x97\x8F Shells: " + std::to_string(count),
                 "\xE2\x97\x8F osc. length: " + float2str(length), "\xE2\x97\x8F shell width: " + float2str(width)};
    return plot;
}

std::optional<std::vector<OscBar>> manualBars(const OscTable& table, const std::string& shift, CalcHost& host)
{
    const auto s = fieldNumber(shift, host);
    if (!s)
        return std::nullopt;
    std::vector<OscBar> bars;
    for (std::size_t r = 0; r < table.size(); ++r) {
        const auto row = manualRow(table[r]);
        // The rows share one limit, so a row is compared with what the earlier rows have left.
        if (!row || row->steps > kMaxOscBars - static_cast<std::int64_t>(bars.size())) {
            host.msgDlgErr("Error in row: " + std::to_string(r + 1));
            return std::nullopt;
        }
        const auto steps = static_cast<double>(row->steps);
        const double width = (row->xMax - row->xMin) / steps;
        for (std::int64_t i = 0; i < row->steps; ++i) {
            const auto x = static_cast<double>(i);
            // The steps run through a quarter wave, moved by the phase in degrees. With amp 1, 5
            // steps and a shift of 0, phase 0 climbs from 0 to 0.951, and phase -90 falls from 1
            // to 0.309.
            const double v =
                row->amp * std::sin(std::numbers::pi / 2 * x / steps - row->phase * std::numbers::pi / 180);
            bars.push_back({row->xMin + x * width, row->xMin + (x + 1) * width, v + *s, shellColour(bars.size())});
        }
    }
    return bars;
}

OscTable initialOscTable()
{
    return {{"1", "", "0", "", "1", "0"}};
}

void addOscRow(OscTable& table, double radius)
{
    const std::size_t number = table.size() + 1;
    table.push_back({std::to_string(number), "", "", float2str(radius), "1", number % 2 != 0 ? "-90" : "0"});
}

void deleteOscRow(OscTable& table)
{
    if (table.size() > 1)
        table.pop_back();
}

void clearOscTable(OscTable& table)
{
    if (table.size() > 1)
        table.resize(1);
}

void defaultOscPattern(OscTable& table, double radius)
{
    const std::size_t n = table.size();
    const double piece = radius / static_cast<double>(n);
    double xMin = 0, amp = 0;
    for (std::size_t k = 1; k <= n; ++k) {
        const double xMax = k == n ? radius : static_cast<double>(k) * piece;
        // Odd rows take their height from a line falling to 0 at the radius; even rows repeat it
        // with the opposite sign. As the phase grows by about 90 degrees a row, four rows trace
        // one wave: up, back, down, back. Radius 8 and four rows give the amplitudes 1, -1, 0.5,
        // -0.5.
        amp = k % 2 != 0 ? 1 - xMin / radius : -amp;
        const double phase = static_cast<double>(k - 1) * std::numbers::pi * 0.5 * 57.295780181884766;
        table[k - 1] = {std::to_string(k), float2str(amp), float2str(xMin), float2str(xMax), "5", float2str(phase)};
        xMin = xMax;
    }
}

void oscXmaxEdited(OscTable& table, std::size_t row)
{
    if (row + 1 < table.size())
        table[row + 1].xMin = table[row].xMax;
}

// Only each bar's end and value are passed on; its start is dropped, so a gap between table rows
// is lost.
ShellTable oscillationSections(const std::vector<OscBar>& bars)
{
    std::vector<SectionTexts> sections;
    sections.reserve(bars.size());
    for (const OscBar& bar : bars)
        sections.push_back({float2str(bar.end), float2str(bar.value)});
    return tableFromSections(sections);
}

std::string oscRadiusLine(double radius)
{
    return "grain radius: " + float2str(radius);
}

// The keys must match writeOscFormula. The fields stay text and are checked only when bars are
// built; the linear flag is neither read nor written here.
OscFormula readOscFormula(const IniFile& ini)
{
    OscFormula f;
    f.amp = ini.readString(kOscSection, "amp", "1");
    f.atten = ini.readString(kOscSection, "atten", "-0.125");
    f.n = ini.readString(kOscSection, "N", "2");
    f.m = ini.readString(kOscSection, "M", "6");
    f.phase = ini.readString(kOscSection, "phase", "1.570796");
    return f;
}

void writeOscFormula(IniFile& ini, const OscFormula& f)
{
    ini.writeString(kOscSection, "amp", f.amp);
    ini.writeString(kOscSection, "atten", f.atten);
    ini.writeString(kOscSection, "N", f.n);
    ini.writeString(kOscSection, "M", f.m);
    ini.writeString(kOscSection, "phase", f.phase);
}

OscFiles readOscFiles(const IniFile& ini, const std::string& homeFolder)
{
    return {ini.readString(kModposSection, kModposDataDirKey, homeFolder),
            ini.readString(kModposSection, "lastFile", homeFolder)};
}

void writeOscFiles(IniFile& ini, const OscFiles& files)
{
    ini.writeString(kModposSection, kModposDataDirKey, files.dataDir);
    ini.writeString(kModposSection, "lastFile", files.lastFile);
}

}  // namespace grainex
