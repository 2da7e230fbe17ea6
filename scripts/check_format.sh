#!/usr/bin/env bash
# Checks that every tracked C++ source under src/, tests/, bench/ and fuzz/
# is laid out as the committed .clang-format says (Debian clang-format 14;
# another version may lay out some constructs differently). Lists the files
# that are not and exits non-zero; `clang-format -i FILE` formats one.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format >/dev/null || { echo "clang-format is missing: run scripts/setup.sh" >&2; exit 2; }

unformatted=()
while IFS= read -r -d '' file; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files -z -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp')

if [ ${#unformatted[@]} -gt 0 ]; then
  echo "Not formatted by clang-format:"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
echo "all sources are formatted"
