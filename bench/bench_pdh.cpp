// Pairs per second of the pair distance histogram, of δ(r) and of the RDH:
//   build/bin/bench_pdh --benchmark_counters_tabular=true
// The Cu spheres also report the CPU time of all threads ("CPU"): on a
// loaded machine pairs / CPU time × cores estimates the rate of an idle one.
// δ(r) and the RDH beside the one-bin PDH of the same grain:
//   build/bin/bench_pdh --benchmark_filter='R:66/mode:1|Delta|Rdh'
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_support.h"
#include "histogram/delta.h"
#include "histogram/pdh.h"
#include "histogram/rdh.h"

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
    ->MeasureProcessCPUTime()
    ->MinTime(2.0);

// A ZnS zinc-blende sphere (a = 5.41 Å) of about 50 000 atoms.
void BM_PdhZnSSphere(benchmark::State& state)
{
    static Workbench wb = sphere(LatticeChoice::ZincBlende, "5.41", 62, true);
    runPdh(state, wb, state.range(0) == 1, 0.0625);
}
BENCHMARK(BM_PdhZnSSphere)->Arg(1)->Arg(2)->ArgName("mode")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The Cu sphere of about 100 000 atoms, its atoms moved by up to 0.02 Å along
// each axis, deterministically; the centre atom stays at the origin.
Workbench& displacedCuSphere()
{
    static Workbench wb = [] {
        Workbench built = sphere(LatticeChoice::Fcc, "3.615", 66, false);
        GrainModel& model = built.model;
        model.nodesMod = model.nodesIni;
        double i = 0;
        for (auto& n : model.nodesMod) {
            n.x += 0.02 * std::sin(1.7 * i);
            n.y += 0.02 * std::sin(2.3 * i);
            n.z += 0.02 * std::sin(0.9 * i);
            n.r = std::sqrt(calcRadius2(n.x, n.y, n.z));
            i += 1;
        }
        model.currIsModified = true;
        return built;
    }();
    return wb;
}

void BM_DeltaCuSphere(benchmark::State& state)
{
    Workbench& wb = displacedCuSphere();
    SilentHost host;
    const double n = static_cast<double>(wb.model.nodesIni.size());
    const std::optional<DeltaJob> job = startDelta(wb.model, 0.0625, false, host);
    for (auto _ : state)
        benchmark::DoNotOptimize(calcDelta(*job, wb.delta, host));
    state.counters["atoms"] = n;
    state.counters["pairs/s"] = benchmark::Counter(n * (n - 1) / 2, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DeltaCuSphere)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The RDH of the modified sphere: the distances from its centre atom, start
// step included.
void BM_RdhCuSphere(benchmark::State& state)
{
    Workbench& wb = displacedCuSphere();
    SilentHost host;
    const double n = static_cast<double>(wb.model.nodesMod.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(wb.runRdh({0.0625, state.range(0) == 1, false}, host));
    state.counters["atoms"] = n;
    state.counters["distances/s"] = benchmark::Counter(n - 1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RdhCuSphere)->Arg(1)->Arg(2)->ArgName("mode")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
