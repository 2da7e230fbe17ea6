#include "app/result_diagrams.h"

#include <array>
#include <cmath>
#include <numbers>
#include <sstream>

#include "diffraction/radiation.h"
#include "histogram/pdh_text.h"

namespace grainex {
namespace {

constexpr const char* kEol = "\r\n";
constexpr unsigned kPenWidth = 2;
constexpr FloatFormat kTickFormat{5, 5};
constexpr stMargin kWideLeftMargin{90, 60, 60, 60};
constexpr stMargin kEvenMargin{60, 60, 60, 60};
constexpr int kCascadeStep = 32;
constexpr const char* kDistanceTitle = "pair distance r[Å]";

constexpr std::array<TColor, 4> kHistogramColors = {0x0000FF, 0x008000, 0xFF0000, 0x000080};
constexpr TColor kPatternColor = 0x000080;
constexpr TColor kTdsColor = 0xFF00FF;
constexpr TColor kGrColor = 0x800000;
constexpr TColor kDeltaColor = 0x800080;

// The text of a record's summary operator.
template <typename Record> std::string summary(const Record& record)
{
    std::ostringstream text;
    text << record;
    return text.str();
}

std::string modelRecords(const ModelDescription& model)
{
    return modelRecordsText(model.grain, model.hcp, model.shells, model.vib);
}

// The series title a window takes from the diagram counter, which then grows.
std::string takeSeriesTitle(std::uint64_t& counter)
{
    return "diagram: " + std::to_string(counter++);
}

template <typename Values> std::vector<double> firstValues(const Values& values, std::size_t n)
{
    return std::vector<double>(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
}

// A result's series: pen width 2, titled from the counter.
DiagramSeries resultSeries(std::vector<double> x, std::vector<double> y, diagramStyle style, TColor color,
                           std::uint64_t& counter)
{
    return {std::move(x), std::move(y), style, color, kPenWidth, takeSeriesTitle(counter)};
}

// The common look of the result diagrams.
ResultDiagram resultDiagram(std::string logText, DiagramSeries series, const stMargin& margin,
                            std::optional<FloatFormat> tickFormat)
{
    ResultDiagram d;
    d.logText = std::move(logText);
    d.series = std::move(series);
    d.margin = margin;
    d.tickFormat = tickFormat;
    d.gridOn = true;
    return d;
}

// A window captioned as its series and listed once the counter has grown.
void captionAndList(ResultDiagram& d, std::uint64_t counter)
{
    d.caption = d.series.title;
    d.showDiagramNumber = counter;
    d.counterAfter = counter;
}

ResultDiagrams refused(const char* message)
{
    return {{}, message};
}

// "Cu" for a monoatomic model; both names for a biatomic one, in the order asked.
std::string atomLabel(const StGrainPrm& grain, bool secondFirst)
{
    if (!grain.biatomic)
        return grain.atomName1;
    return secondFirst ? grain.atomName2 + grain.atomName1 : grain.atomName1 + grain.atomName2;
}

std::string structureOf(const ModelDescription& model, bool secondFirst)
{
    return model.structureName + " structure of " + atomLabel(model.grain, secondFirst);
}

// --- Histograms ---

std::string pairLabel(const StGrainPrm& grain, std::size_t k)
{
    // The A–B file of a histogram saved as separate files names its pair as
    // its one atom ("Zn-S").
    if (!grain.biatomic && grain.atomName1.find('-') != std::string::npos)
        return grain.atomName1;
    const std::string& a = grain.atomName1;
    const std::string& b = grain.atomName2;
    const std::array<std::string, 4> labels = {a + "-" + a, a + "-" + b, b + "-" + b, b + "-" + a};
    return labels[k % labels.size()];
}

// --- Pattern ---

// The pattern as the view shows it, with the thermal diffuse background of
// the "TDS" choice.
struct PatternCurves {
    std::vector<double> x, y, background;
};

// E_i = exp(−8σ²(π/λ)²·sin²θ_i) = exp(−σ²Q²/2): the Debye–Waller factor of
// displacements of standard deviation σ.
double debyeWaller(double sigma, double lambda, double twoTheta)
{
    const double u = 8 * sigma * sigma * std::pow(std::numbers::pi / lambda, 2);
    const double sinTheta = std::sin(twoTheta / 2);
    return std::exp(-u * sinTheta * sinTheta);
}

// The self-scattering of the atoms, N·f² (monoatomic) or ⌊N/2⌋·(f_A² + f_B²).
double selfScattering(const StDiffPattern& pattern, std::size_t i)
{
    const double n = pattern.atoms;
    if (pattern.monoatomic)
        return n * pattern.fA2[i];
    return std::floor(n / 2) * (pattern.fA2[i] + pattern.fB2[i]);
}

// With "S" the damped values are the pattern's own TDS column; a pattern
// computed without it shows its plain S, against the background of σ.
PatternCurves patternCurves(const StDiffPattern& p, const PatternView& view)
{
    const std::size_t n = p.count;
    PatternCurves c;
    c.x.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        c.x[i] = view.angle ? IADeg(p.twoTheta[i]) : p.q[i];
    const bool dampedS = view.sNorm && view.tds && p.tdsDone;
    c.y = firstValues(view.sNorm ? (dampedS ? p.tds : p.sNorm) : p.intensity, n);
    if (!view.tds)
        return c;
    c.background.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double e = debyeWaller(view.sigma, p.prm.lambda, p.twoTheta[i]);
        if (view.sNorm) {
            c.background[i] = 1 - e;
            continue;
        }
        const double f = selfScattering(p, i);
        c.background[i] = (1 - e) * f;
        c.y[i] = (c.y[i] - f) * e + f;
    }
    return c;
}

std::string patternTitle(const StDiffPattern& pattern, const ModelDescription& model, const std::string& what)
{
    if (!pattern.prm.fileName.empty())
        return "data from file: " + pattern.prm.fileName;
    return what + structureOf(model, false);
}

ResultDiagram patternWindow(std::vector<double> x, std::vector<double> y, TColor color, std::string graphTitle,
                            const PatternView& view, const std::string& logText, std::uint64_t& counter)
{
    ResultDiagram d = resultDiagram(logText, resultSeries(std::move(x), std::move(y), dsLine, color, counter),
                                    kWideLeftMargin, kTickFormat);
    d.graphTitle = std::move(graphTitle);
    d.axisXTitle = view.angle ? "angle (2θ)" : "Q";
    d.axisYTitle = std::string(view.sNorm ? "S" : "I") + (view.angle ? "(θ)" : "(Q)");
    captionAndList(d, counter);
    return d;
}

// --- G(r) ---

// A G(r) read from a file of no known model is named after the file.
std::string grTitle(const StGrRes& gr, const ModelDescription& model)
{
    if (model.structureName.empty() && !gr.fileName.empty())
        return "data from file: " + gr.fileName;
    return "G(r) function of " + structureOf(model, true);
}

std::string grLogText(const StGrRes& gr, const StDiffPrm& diffPrm, const ModelDescription& model)
{
    std::string text = kEol + modelRecords(model) + summary(diffPrm) + kEol + kEol;
    text += "** G(r) calculations parameters:" + std::string(kEol);
    if (!gr.fileName.empty())
        text += "data from file: " + gr.fileName + kEol;
    text += "Windowing function: " + std::string(gr.lorch ? " Lorch" : "BoxCar") + kEol;
    return text;
}

}  // namespace

ModelDescription describeModel(const GrainModel& model)
{
    return {model.grainPrm, model.generator ? model.generator->name() : "", model.hcpPrm, model.shells, model.vibPrm};
}

ResultDiagrams histogramDiagrams(const StResPdh& pdh, const ModelDescription& model, std::uint64_t counter)
{
    if (!pdh.present())
        return refused(kNoPdhMessage);
    const std::string kind = pdh.kind == 1 ? "RDH" : "PDH";
    const std::string logText = kEol + modelRecords(model) + summary(pdh) + kEol;
    const std::vector<double> x = firstValues(pdh.distances, pdh.nbins());
    ResultDiagrams result;
    for (std::size_t k = 0; k < pdh.hist.size(); ++k) {
        const std::uint64_t number = counter;
        const TColor color = kHistogramColors[k % kHistogramColors.size()];
        ResultDiagram d =
            resultDiagram(logText, resultSeries(x, firstValues(pdh.hist[k], pdh.nbins()), dsComb, color, counter),
                          kWideLeftMargin, kTickFormat);
        d.axisXTitle = kDistanceTitle;
        d.axisYTitle = kind + " cardinality";
        d.graphTitle = kind + " distrubution of " + pairLabel(model.grain, k) + " atoms";
        d.offset = kCascadeStep * static_cast<int>(k);
        d.showDiagramNumber = number;
        d.counterAfter = counter;
        result.windows.push_back(std::move(d));
    }
    return result;
}

ResultDiagrams patternDiagrams(const StDiffPattern& pattern, const ModelDescription& model, const PatternView& view,
                               std::uint64_t counter)
{
    if (!pattern.present())
        return refused(kNoPatternMessage);
    const std::string logText = kEol + modelRecords(model) + summary(pattern.prm);
    PatternCurves curves = patternCurves(pattern, view);
    ResultDiagrams result;
    if (view.tds && view.showTdsDiagram)
        result.windows.push_back(patternWindow(curves.x, std::move(curves.background), kTdsColor,
                                               patternTitle(pattern, model, "TDS of "), view, logText, counter));
    result.windows.push_back(patternWindow(std::move(curves.x), std::move(curves.y), kPatternColor,
                                           patternTitle(pattern, model, "diffraction pattern of "), view, logText,
                                           counter));
    return result;
}

ResultDiagrams grDiagram(const StGrRes& gr, const StDiffPrm& diffPrm, const ModelDescription& model,
                         std::uint64_t counter)
{
    if (!gr.present())
        return refused(kNoGrMessage);
    ResultDiagram d =
        resultDiagram(grLogText(gr, diffPrm, model),
                      resultSeries(firstValues(gr.r, gr.count), firstValues(gr.g, gr.count), dsLine, kGrColor, counter),
                      kEvenMargin, std::nullopt);
    d.graphTitle = grTitle(gr, model);
    d.axisXTitle = kDistanceTitle;
    d.axisYTitle = "G(r) [Atoms/Å²]";
    captionAndList(d, counter);
    return {{std::move(d)}, {}};
}

ResultDiagrams deltaDiagram(const StResPdh& delta, const ModelDescription& model, std::uint64_t counter)
{
    if (!delta.present() || delta.hist.empty())
        return refused(kNoPdhMessage);
    ResultDiagram d =
        resultDiagram(modelRecords(model) + summary(delta),
                      resultSeries(firstValues(delta.distances, delta.nbins()),
                                   firstValues(delta.hist.front(), delta.nbins()), dsLine, kDeltaColor, counter),
                      kEvenMargin, kTickFormat);
    d.axisXTitle = kDistanceTitle;
    d.axisYTitle = "Δr/r";
    d.graphTitle = "δ(r)=" + d.axisYTitle + " diagram";
    captionAndList(d, counter);
    return {{std::move(d)}, {}};
}

}  // namespace grainex
