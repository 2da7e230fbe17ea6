#!/usr/bin/env bash
# Installs the Debian packages the project builds with, then configures and
# builds it in build/. Safe to run again: installed packages are skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_packages.sh cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev clang-format

cmake --preset release >/dev/null
cmake --build build -j "$(nproc)"
