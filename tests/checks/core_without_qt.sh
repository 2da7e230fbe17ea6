#!/usr/bin/env bash
# Fails when a core file includes a Qt header. The core subsystems build with
# the standard library only, so the batch tool and the tests run without Qt;
# only the windows (files inside a ui/ folder) and the programs may use it.
# A Qt include names a header starting with Q: <QString>, "QWidget", <QtCore/QObject>.
# Usage: core_without_qt.sh SRC_DIR
set -euo pipefail
src_dir=${1:?usage: core_without_qt.sh SRC_DIR}

core_subsystems=(common model histogram diffraction app plot fitting)
dirs=()
for subsystem in "${core_subsystems[@]}"; do
  [ -d "$src_dir/$subsystem" ] && dirs+=("$src_dir/$subsystem")
done
[ ${#dirs[@]} -gt 0 ] || { echo "no core subsystem found under $src_dir" >&2; exit 2; }

qt_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]Q'
status=0
offending=$(grep -rnE --exclude-dir=ui "$qt_include" "${dirs[@]}") || status=$?
case $status in
  0)
    echo "Core files include Qt headers (Qt belongs in ui/ folders and the programs):"
    echo "$offending"
    exit 1
    ;;
  1) echo "core files are free of Qt includes" ;;
  *) exit "$status" ;;  # grep could not read the sources
esac
