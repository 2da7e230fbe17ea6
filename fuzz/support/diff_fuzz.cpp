#include "support/diff_fuzz.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "app/diff_open.h"
#include "support/fuzz_checks.h"

namespace grainex::fuzz {
namespace {

// The window's parameters when the file is opened.
StDiffPrm currentPrm()
{
    return {1.5406, "Cu", 5, 150, 0.05, true, false, "current.diff"};
}

bool samePrm(const StDiffPrm& a, const StDiffPrm& b)
{
    return a.lambda == b.lambda && a.anode == b.anode && a.start == b.start && a.stop == b.stop && a.step == b.step &&
           a.sWithSf == b.sWithSf && a.extrapolate == b.extrapolate && a.fileName == b.fileName;
}

// Elements with the default scattering factor exp(−s²), positive everywhere.
const ElementTable& elements()
{
    static const ElementTable table = [] {
        ElementTable t(3);
        t[0].name = "Cu", t[1].name = "Zn", t[2].name = "S";
        return t;
    }();
    return table;
}

bool finite(const StDataGeneric<double>& values, std::uint64_t count)
{
    return values.size() == count &&
           std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

void checkPattern(const DiffLoad& load, const std::string& name)
{
    const StDiffPattern& p = load.pattern;
    require(p.count >= 1, "a pattern without points");
    for (const auto* a : {&p.twoTheta, &p.sNorm, &p.q, &p.intensity, &p.fA2, &p.fB2, &p.tds})
        require(finite(*a, p.count), "an array of another length, or a value not finite");
    require(p.prm.fileName == name && p.prm.anode == "?", "the parameters do not name the file");
    require(load.header.has_value() == load.lambdaText.has_value() && load.unknownModel != load.header.has_value(),
            "a pattern file without its header, or a measured curve with one");
    require(!load.header || (load.header->rows >= 1 && static_cast<std::uint64_t>(load.header->rows) == p.count),
            "not as many points as the size tag promises");
    require(p.prm.lambda > 0, "a wavelength that is not positive");
}

}  // namespace

int readPatternChecked(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const StDiffPrm current = currentPrm();
    QuietHost host;
    if (const auto load = readDiffText(text, "fuzz.diff", current, elements(), host))
        checkPattern(*load, "fuzz.diff");
    if (const auto load = readMeasuredPattern(text, "fuzz.dat", current, host))
        checkPattern(*load, "fuzz.dat");
    require(samePrm(current, currentPrm()), "the window's parameters changed");
    return 0;
}

int readGrChecked(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    QuietHost host;
    const auto load = readGrFileText(text, "fuzz.gr", host);
    if (!load)
        return 0;
    const StGrRes& gr = load->result;
    require(gr.count >= 1 && static_cast<std::uint64_t>(load->header.rows) == gr.count,
            "not as many points as the size tag promises");
    require(finite(gr.r, gr.count) && finite(gr.g, gr.count), "an array of another length, or a value not finite");
    require(gr.fileName == "fuzz.gr", "the result does not name the file");
    return 0;
}

}  // namespace grainex::fuzz
