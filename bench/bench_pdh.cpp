// Pairs per second of the pair distance histogram, of δ(r) and of the RDH:
//   build/bin/bench_pdh --benchmark_counters_tabular=true
// The Cu spheres also report the CPU time of all threads ("CPU"): on a
// loaded machine pairs / CPU time × cores estimates the rate of an idle one.
// δ(r) and the RDH beside the one-bin PDH of the same grain:
//   build/bin/bench_pdh --benchmark_filter='R:66/mode:1|Delta|Rdh'
// Where one core's time goes in the one-bin loop (distances to bins, then
// counting):
//   build/bin/bench_pdh --benchmark_filter=Passes --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_support.h"
#include "histogram/bin_copies.h"
#include "histogram/delta.h"
#include "histogram/lane_run.h"
#include "histogram/pair_kernels.h"
#include "histogram/pair_loops.h"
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

// The one-bin inner passes on one thread, rows of the 100 000-atom Cu sphere
// against every column in the loop's tiles: pass 0 finds the bins of the
// distances only, pass 1 also counts them. The difference is the counting.
void BM_OneBinPasses(benchmark::State& state)
{
    static const Workbench wb = sphere(LatticeChoice::Fcc, "3.615", 66, false);
    static const PairCoordinates c = PairCoordinates::of(wb.model.nodesIni);
    constexpr std::uint64_t kTile = lanes::kTile, kRows = 64;
    const double invWidth = 1.0 / 0.0625;
    const std::uint32_t binCount = pdhBinCount(wb.model.grainPrm.maxDist, 0.0625);
    const bool counts = state.range(0) == 1;
    std::vector<std::uint32_t> index(kTile), histogram(kMaxBinCopies * (binCount + 1));
    const std::uint64_t n = c.size();
    for (auto _ : state) {
        for (std::uint64_t row = 0; row < kRows; ++row) {
            const std::uint64_t i = row * (n / kRows);
            for (std::uint64_t c0 = 0; c0 < n; c0 += kTile) {
                const std::uint64_t m = std::min(kTile, n - c0);
                oneBinIndices(c.x.data() + c0, c.y.data() + c0, c.z.data() + c0, m, c.x[i], c.y[i], c.z[i], invWidth,
                              binCount, index.data());
                if (counts)
                    addInCopies(histogram.data(), kMaxBinCopies, binCount + 1, m,
                                [&](std::uint32_t* h, std::uint64_t j) { ++h[index[j]]; });
                benchmark::DoNotOptimize(index.data());
            }
        }
        benchmark::ClobberMemory();
    }
    const double pairs = static_cast<double>(kRows * n);
    state.counters["s/pair"] =
        benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["pairs/s"] = benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OneBinPasses)->Arg(0)->Arg(1)->ArgName("pass")->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
