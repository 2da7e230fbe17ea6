#!/usr/bin/env bash
# Pairs per second of the one-bin pair loop of a 200 000-atom Cu sphere:
# 1 rank of one thread, 2 ranks of one thread each (mpirun), and one process
# of two threads; prints each and the efficiencies against one thread.
# Usage: bench/mpi_scaling.sh [BUILD_DIR]   (configured with -DGRAINEX_BUILD_BENCH=ON)
set -euo pipefail
build=${1:-build}
program="$build/bin/bench_mpi_pairs"
# Allowed for a root shell and for more ranks than cores; no effect otherwise.
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 OMPI_MCA_rmaps_base_oversubscribe=1

rate() { sed -n 's/.* pairs\/s \([^ ]*\) .*/\1/p'; }

one=$("$program" --threads 1)
echo "1 process, 1 thread:    $one"
ranks=$(mpirun -np 2 --bind-to core "$program" --threads 1)
echo "2 ranks, 1 thread each: $ranks"
threads=$("$program" --threads 2)
echo "1 process, 2 threads:   $threads"

r1=$(echo "$one" | rate)
r2=$(echo "$ranks" | rate)
rt=$(echo "$threads" | rate)
awk -v r1="$r1" -v r2="$r2" -v rt="$rt" 'BEGIN {
  printf "efficiency of 2 ranks:   %.0f %%\n", 100 * r2 / (2 * r1)
  printf "efficiency of 2 threads: %.0f %%\n", 100 * rt / (2 * r1)
}'
