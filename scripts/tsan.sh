#!/usr/bin/env bash
# Builds the project with ThreadSanitizer (clang, preset "tsan", in build-tsan/)
# and runs the whole test suite under it; the first data race or lock-order
# inversion stops the test that hit it and fails the run (the preset sets
# TSAN_OPTIONS=halt_on_error=1).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_packages.sh clang

cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$(nproc)"
ctest --preset tsan -j "$(nproc)"
