// The fitting engine on an RDH-sized fit: 200 polygaussv peaks, 10 000 data
// points and the Poly 7 baseline, (a) with the common scale, position factor,
// width and width ratio fitted, (b) with every peak's scale released as well
// (204 fitted parameters). The data are the model at true values; the start
// values are a few per cent off. At most 50 iterations.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/number_text.h"
#include "fitrunner/engine_run.h"
#include "fitting/fit_config_write.h"

namespace {

using namespace grainex;

constexpr std::size_t kPeaks = 200;
constexpr std::size_t kPoints = 10000;

FitConfigInput rdhFit(bool releaseScales, const char* scale, const char* position, const char* width, const char* ratio)
{
    FitConfigInput input;
    input.maxIter = "50";
    input.epsAbs = "0";
    input.epsRel = "1e-6";
    input.maxConv = "0";
    input.from = "1";
    input.to = "10";
    auto& fields = input.polyGaussFields;
    fields[prm::a] = {scale, true, true};
    fields[prm::b] = {position, true, true};
    fields[prm::c] = {width, true, true};
    fields[prm::f] = {ratio, true, true};
    for (const int k : {prm::g, prm::h, prm::i, prm::j, prm::k, prm::l, prm::m})
        fields[static_cast<std::size_t>(k)] = {"0", false, false};
    fields[prm::n] = {"6", false, false};
    input.baseline = BaselinePage::poly7;
    input.poly7 = {"1e-4", true};
    for (std::size_t p = 0; p < kPeaks; ++p) {
        input.r.push_back(1.0 + 0.045 * static_cast<double>(p));
        input.n.push_back(1.0 + static_cast<double>(p % 7));
    }
    input.releases.resize(kPeaks);
    if (releaseScales)
        for (auto& release : input.releases)
            release = {true, false, false, *parseNumber(scale), 0.0, 0.0};
    input.window = peakWindow(input.r, 1.0, 10.0);
    return input;
}

std::string configText(const FitConfigInput& input)
{
    std::ostringstream text;
    writeFitConfig(text, input);
    return std::move(text).str();
}

// The model of the true configuration at kPoints points over the range.
std::string dataText(const FitConfigInput& truth)
{
    FitConfig config;
    ConfigError error;
    readFitConfig(configText(truth), config, error);
    const FitModel model(config);
    std::string text;
    for (std::size_t i = 0; i < kPoints; ++i) {
        const double x = 1.0 + 9.0 * static_cast<double>(i) / (kPoints - 1);
        text += fmtG(x, 17) + " " + fmtG(model(x), 17) + "\r\n";
    }
    return text;
}

void BM_FitRdhPeaks(benchmark::State& state)
{
    const bool releaseScales = state.range(0) != 0;
    const auto folder = std::filesystem::temp_directory_path() / "bench_fitrunner";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "exp.dat", std::ios::binary) << dataText(rdhFit(false, "0.01", "1", "0.05", "0.01"));
    std::ofstream(folder / "conffit.txt", std::ios::binary)
        << configText(rdhFit(releaseScales, "0.0097", "1.002", "0.052", "0.011"));
    EngineReport report;
    for (auto _ : state)
        report = runEngine({folder / "conffit.txt", folder / "exp.dat", FitMethod::lm, true});
    if (report.code != 0)
        state.SkipWithError((report.message + ": " + report.details).c_str());
    state.counters["iterations"] = static_cast<double>(report.iterations);
    state.counters["R-wp"] = report.rwp;
    state.SetLabel(report.status);
}
BENCHMARK(BM_FitRdhPeaks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
