#!/usr/bin/env bash
# Formats every tracked C++ file by the repository's .clang-format:
#   tools/format.sh           rewrites the files that differ
#   tools/format.sh --check   changes nothing; lists the files that differ and
#                             exits 1 if there is any (CI)
#   tools/format.sh [--check] FILE...   the same for the named files only
# CLANG_FORMAT names the program (default: clang-format).
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
tool=${CLANG_FORMAT:-clang-format}
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi

differ=()
for f in "${files[@]}"; do
  if ! "$tool" --style=file "$f" | cmp -s "$f" -; then differ+=("$f"); fi
done
if [ "$check" = 1 ]; then
  if [ ${#differ[@]} -gt 0 ]; then
    echo "not formatted by .clang-format (tools/format.sh FILE... rewrites them):"
    printf '  %s\n' "${differ[@]}"
    exit 1
  fi
  echo "C++ files checked: ${#files[@]}; all formatted"
  exit 0
fi
for f in "${differ[@]}"; do
  "$tool" --style=file -i "$f"
  echo "formatted $f"
done
