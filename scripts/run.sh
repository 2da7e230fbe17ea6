#!/usr/bin/env bash
# Sets everything up and starts the desktop program when a display is at hand
# ($DISPLAY or $WAYLAND_DISPLAY); without one it says so and runs the batch
# tool on its default grain instead: a copper sphere of radius 15 Å, its model
# and its pair distance histogram in out/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/grainex64
fi
echo "no display (neither DISPLAY nor WAYLAND_DISPLAY is set): running the batch tool instead of grainex64"
mkdir -p out
build/bin/grainex-cli build --structure fcc --element Cu --radius 15 \
  --xyz out/cu-sphere.xyz --pdh out/cu-sphere-pdh.txt
echo "written: out/cu-sphere.xyz out/cu-sphere-pdh.txt"
