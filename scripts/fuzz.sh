#!/usr/bin/env bash
# Builds the libFuzzer programs of the file readers (clang with AddressSanitizer
# and UndefinedBehaviorSanitizer, preset "fuzz", in build-fuzz/) and runs each
# program fuzz/NAME_fuzz.cpp for FUZZ_SECONDS seconds (default 30), seeded from
# tests/fixtures/<first word of NAME>/. A crash, a leak or a failed check of a
# program stops the run with its input in build-fuzz/findings/NAME/; such an
# input becomes a fixture of the reader's tests.
# Usage: fuzz.sh [NAME...]   (default: every program)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_packages.sh clang libclang-rt-14-dev

seconds="${FUZZ_SECONDS:-30}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do
    names+=("$(basename "$source" .cpp)")
  done
fi

for name in "${names[@]}"; do
  seeds="tests/fixtures/${name%%_*}"
  corpus="build-fuzz/corpus/$name"
  findings="build-fuzz/findings/$name"
  mkdir -p "$corpus" "$findings"
  [ -d "$seeds" ] || { echo "no seeds for $name: $seeds is missing" >&2; exit 2; }
  echo "== $name, $seconds s, seeds from $seeds"
  # The corpus grows from run to run; the fixtures seed it afresh each time.
  "build-fuzz/bin/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$seeds"
done
