// The fit diagram of an RDH-sized fit: 200 polygaussv peaks and the Poly 7
// baseline, the model and the baseline on a grid of 100 000 points and the
// error curve at 100 000 measured points. Each peak is evaluated on its
// support only, a few hundred points of the grid.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "fitting/fit_diagram.h"
#include "fitting/function_factory.h"

namespace {

using namespace grainex;

constexpr std::size_t kPeaks = 200;
constexpr std::size_t kPoints = 100000;
constexpr double kFrom = 1.0;
constexpr double kTo = 10.0;

FitFunctionList rdhModel()
{
    FitFunctionList functions;
    for (std::size_t p = 0; p < kPeaks; ++p) {
        auto peak = funcPolyGauss14v();
        const double r = kFrom + 0.045 * static_cast<double>(p);
        const double height = 1.0 + static_cast<double>(p % 7);
        peak->config(0, std::vector<double>{1e-3, 1.0, 0.05, height, r, 0.002, 0, 0, 0, 0, 0, 0, 0, 6.0});
        functions.push_back(std::move(peak));
    }
    auto baseline = funcBaseLine14v();
    baseline->config(0, std::vector<double>{1e-4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6.0});
    functions.push_back(std::move(baseline));
    return functions;
}

void BM_FitDiagramWithErrorCurve(benchmark::State& state)
{
    const FitFunctionList functions = rdhModel();
    std::vector<double> x(kPoints), y(kPoints);
    for (std::size_t i = 0; i < kPoints; ++i) {
        x[i] = kFrom + (kTo - kFrom) * static_cast<double>(i) / (kPoints - 1);
        y[i] = std::sin(x[i]);
    }
    FitDiagramOptions options;
    options.pointsPerUnit = static_cast<int>(kPoints / (kTo - kFrom)) + 1;
    options.from = kFrom;
    options.to = kTo;
    options.withBaseline = true;
    options.addBaseline = true;
    options.addPeakPositions = true;
    options.addOriginalData = true;
    options.plotErrorCurve = true;
    options.subplot = true;
    for (auto _ : state) {
        FitDiagramPlan plan;
        std::string error;
        if (!fitDiagram(functions, x, y, options, 0, 0, {}, plan, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(BM_FitDiagramWithErrorCurve)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
