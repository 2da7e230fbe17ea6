// Modification of a Cu sphere of about 100 000 atoms (a = 3.615 Å, R = 66 Å):
//   build/bin/bench_modify
// the strain profile of the oscillating-shells tool's default formula
// (A = 1, α = −0.125, N = 2, M = 6, φ = 1.570796: 12 sections), converted from
// the section table as "Modify" converts it, and thermal vibrations of
// σ = 0.125 Å.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "common/ini_file.h"
#include "model/modify.h"
#include "model/oscillation.h"
#include "model/vibration.h"

using namespace grainex;
using namespace grainex::bench;

namespace {

Workbench& cuSphere()
{
    static Workbench wb = sphere(LatticeChoice::Fcc, "3.615", 66, false);
    return wb;
}

void BM_ModifyDefaultOscillation(benchmark::State& state)
{
    const GrainModel& model = cuSphere().model;
    SilentHost host;
    const auto plot = formulaBars(readOscFormula(IniFile()), model.grainPrm.radius, host);
    const ShellTable table = oscillationSections(plot->bars);
    for (auto _ : state)
        benchmark::DoNotOptimize(modifyBySections(model, table, host));
    state.counters["atoms"] = static_cast<double>(model.nodesIni.size());
    state.counters["sections"] = static_cast<double>(table.size());
}
BENCHMARK(BM_ModifyDefaultOscillation)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_ThermalVibrations(benchmark::State& state)
{
    const GrainModel& model = cuSphere().model;
    SilentHost host;
    const VibrationInputs inputs{"0.125", "0.125", false, 1};
    for (auto _ : state)
        benchmark::DoNotOptimize(addThermalVibrations(model, inputs, host));
    state.counters["atoms"] = static_cast<double>(model.nodesIni.size());
}
BENCHMARK(BM_ThermalVibrations)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
