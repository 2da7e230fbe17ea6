// Pairs per second of the one-bin pair loop of a Cu sphere when the pairs are
// dealt to the ranks of an MPI job, each running a given number of threads:
//   build/bin/bench_mpi_pairs [--threads T] [--radius R] [--repeats K]
//   mpirun -np P build/bin/bench_mpi_pairs --threads 1
// bench/mpi_scaling.sh compares 1 and 2 ranks of one thread with one process
// of two threads. A run is timed from the dealing of the pairs to the sum of
// the histograms on every rank, the reduction included.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "common/rank_run.h"
#include "histogram/pdh.h"
#include "histogram/rank_share.h"
#include "mpi/mpi_job.h"

using namespace grainex;

namespace {

struct Options {
    unsigned threads = 1;
    double radius = 82.5;  // about 200 000 atoms of Cu
    int repeats = 3;
};

Options options(int argc, char** argv)
{
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--threads"))
            o.threads = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--radius"))
            o.radius = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--repeats"))
            o.repeats = std::atoi(argv[i + 1]);
    }
    return o;
}

class RanksHost : public bench::SilentHost {
public:
    explicit RanksHost(RankGroup& ranks) : ranks_(ranks) {}
    RankGroup& ranks() override { return ranks_; }

private:
    RankGroup& ranks_;
};

// One run of the PDH's pair loop on this rank's share, then the reduction.
double secondsOfOneRun(const PdhJob& job, RanksHost& host, unsigned threads)
{
    const std::uint64_t n = job.coords.size();
    const PairBlock all[] = {{0, n, 0, n, true, 0}};
    RankGroup& ranks = host.ranks();
    std::vector<double> histogram(job.nbins, 0.0);
    double* targets[] = {histogram.data()};
    const auto start = std::chrono::steady_clock::now();
    const std::vector<PairBlock> share = rankShare(all, ranks.rank(), ranks.size());
    const LoopEnd end = runOnRanks(host, [&](CalcHost& frame) {
        return binPairs(job.coords, share, {job.binWidth, true, job.nbins}, targets, pairProgressScale(n), frame,
                        threads);
    });
    ranks.sumOverRanks(histogram);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (end != LoopEnd::Finished)
        std::exit(1);
    return seconds.count();
}

}  // namespace

int main(int argc, char** argv)
{
    const auto mpiJob = mpi::MpiJob::joinIfLaunched(argc, argv);
    RankGroup& ranks = mpiJob ? mpiJob->ranks() : singleProcess();
    const Options o = options(argc, argv);
    Workbench wb = bench::sphere(LatticeChoice::Fcc, "3.615", o.radius, false);
    RanksHost host(ranks);
    const std::optional<PdhJob> job = startPdh(wb.model, 0.0625, true, host);
    if (!job)
        return 2;
    double best = 1e300;
    for (int k = 0; k < o.repeats; ++k)
        best = std::min(best, secondsOfOneRun(*job, host, o.threads));
    const auto n = static_cast<double>(job->coords.size());
    const double pairs = n * (n - 1) / 2;
    const double cores = static_cast<double>(ranks.size()) * o.threads;
    if (ranks.isRoot())
        std::printf("atoms %.0f ranks %d threads %u seconds %.3f pairs/s %.4g pairs/s/core %.4g\n", n, ranks.size(),
                    o.threads, best, pairs / best, pairs / best / cores);
    return mpiJob ? mpiJob->finish(0) : 0;
}
