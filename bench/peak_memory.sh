#!/usr/bin/env bash
# Bytes per atom at the peak of a Cu sphere's build with its PDH: the maximum
# resident size (/usr/bin/time -v) of `grainex-cli build ... --pdh`, minus the
# same run's fixed part measured on a tiny grain, divided by the atoms.
# Usage: bench/peak_memory.sh [BUILD_DIR] [RADIUS] [MODE]
#   (radius 83 Å: ~200 000 atoms; MODE one or two, the PDH's binning, default one)
set -euo pipefail
build=${1:-build}
radius=${2:-83}
mode=${3:-one}
program="$build/bin/grainex-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "kilobytes atoms" of one run.
peak() {
  /usr/bin/time -v -o "$work/time" "$program" build --structure fcc --element Cu --radius "$1" --pdh "$work/out.bhs" --mode "$mode" \
    >"$work/log" 2>&1
  local kb atoms
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
  atoms=$(sed -n 's/.*number of nodes=\([0-9]*\).*/\1/p' "$work/log" | tail -1)
  echo "$kb ${atoms:-0}"
}

read -r fixedKb fixedAtoms < <(peak 5)
read -r kb atoms < <(peak "$radius")
awk -v kb="$kb" -v fixed="$fixedKb" -v fa="$fixedAtoms" -v atoms="$atoms" 'BEGIN {
  printf "fixed part: %d kB (%d atoms)\n", fixed, fa
  printf "peak:       %d kB (%d atoms)\n", kb, atoms
  printf "bytes/atom: %.1f\n", 1024 * (kb - fixed) / (atoms - fa)
}'
