// The hcp build of a Cu sphere of R = 65 Å stacked "AB" (64 layers, about
// 96 000 atoms, twice as many with the sublattice), as the Build button runs
// it: the stacking, the centre atom and the grain parameters.
//   build/bin/bench_hcp
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "model/hcp_sequence.h"

using namespace grainex;
using namespace grainex::bench;

namespace {

void BM_HcpBuildSphere(benchmark::State& state)
{
    BuildInputs in;
    in.latticeText = "3.61";
    in.radiusText = "65";
    in.lattice = LatticeChoice::Hcp;
    in.atomName1 = "Cu";
    const HcpLattice lattice = idealHcpLattice(3.61);
    StHcpPrm hcp;
    setHcpLattice(hcp, lattice);
    hcp.sequence = idealSeq("AB", sphereLayerCount(65, lattice.a, lattice.c));
    hcp.sublattice = state.range(0) == 1;
    in.hcp = hcp;
    Workbench wb;
    SilentHost host;
    for (auto _ : state)
        benchmark::DoNotOptimize(wb.build(in, host));
    state.counters["atoms"] = static_cast<double>(wb.model.nodesIni.size());
}
BENCHMARK(BM_HcpBuildSphere)->Arg(0)->Arg(1)->ArgName("sublattice")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
