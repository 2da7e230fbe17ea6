#!/usr/bin/env bash
# Fails when a file of a subsystem below the desktop program includes one of
# its headers. The main window's code (app/) opens the other subsystems'
# windows and runs their calculations; they never lean back on it. What
# several subsystems share lives in common/ (common/ui/ for the windows' Qt
# helpers) or in the lowest subsystem that uses it.
# An app include names a header under app/: "app/workbench.h", <app/ui/tfmain.h>.
# Usage: subsystems_without_app.sh SRC_DIR
set -euo pipefail
src_dir=${1:?usage: subsystems_without_app.sh SRC_DIR}

subsystems=(common model histogram diffraction plot fitting fitlink)
dirs=()
for subsystem in "${subsystems[@]}"; do
  [ -d "$src_dir/$subsystem" ] && dirs+=("$src_dir/$subsystem")
done
[ ${#dirs[@]} -gt 0 ] || { echo "no subsystem found under $src_dir" >&2; exit 2; }

app_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]app/'
status=0
offending=$(grep -rnE "$app_include" "${dirs[@]}") || status=$?
case $status in
  0)
    echo "Subsystems include headers of the desktop program (share them through common/ instead):"
    echo "$offending"
    exit 1
    ;;
  1) echo "no subsystem includes a header of app/" ;;
  *) exit "$status" ;;  # grep could not read the sources
esac
