// Pairs per second of the pair distance histogram:
//   build/bin/bench_pdh --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "histogram/pdh.h"

using namespace grainex;
using namespace grainex::bench;

namespace {

void runPdh(benchmark::State& state, Workbench& wb, bool oneBin, double binWidth)
{
    SilentHost host;
    const double n = static_cast<double>(wb.model.nodesIni.size());
    const std::optional<PdhJob> job = startPdh(wb.model, binWidth, oneBin, host);
    for (auto _ : state)
        benchmark::DoNotOptimize(calcPdh(*job, wb.pdh, host));
    state.counters["atoms"] = n;
    state.counters["pairs/s"] = benchmark::Counter(n * (n - 1) / 2, benchmark::Counter::kIsIterationInvariantRate);
}

// Cu (a = 3.615 Å) spheres of about 10 000, 50 000 and 100 000 atoms.
void BM_PdhCuSphere(benchmark::State& state)
{
    const double radius = static_cast<double>(state.range(0));
    static Workbench wb;
    if (wb.model.grainPrm.radius != radius)
        wb = sphere(LatticeChoice::Fcc, "3.615", radius, false);
    runPdh(state, wb, state.range(1) == 1, 0.0625);
}
BENCHMARK(BM_PdhCuSphere)
    ->ArgsProduct({{30, 52, 66}, {1, 2}})
    ->ArgNames({"R", "mode"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// A ZnS zinc-blende sphere (a = 5.41 Å) of about 50 000 atoms.
void BM_PdhZnSSphere(benchmark::State& state)
{
    static Workbench wb = sphere(LatticeChoice::ZincBlende, "5.41", 62, true);
    runPdh(state, wb, state.range(0) == 1, 0.0625);
}
BENCHMARK(BM_PdhZnSSphere)->Arg(1)->Arg(2)->ArgName("mode")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
