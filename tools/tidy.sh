#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over every tracked C++
# source of a configured build, through its compile database:
#   tools/tidy.sh [BUILD_DIR [PATH...]]
# BUILD_DIR defaults to build (configure it first); PATHs limit the check to
# the tracked sources below them (the fuzz build: tools/tidy.sh build-fuzz fuzz).
# Prints each finding once and exits 1 if there is any (CI). CLANG_TIDY names
# the program (default: clang-tidy).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
shift || true
tool=${CLANG_TIDY:-clang-tidy}
db=$build/compile_commands.json
if [ ! -f "$db" ]; then echo "no $db: configure the build first"; exit 2; fi

sources=()
while IFS= read -r f; do
  if grep -qF "\"$root/$f\"" "$db"; then sources+=("$f"); fi
done < <(if [ $# -gt 0 ]; then git ls-files -- "$@" | grep -E '\.cpp$'; else git ls-files -- '*.cpp'; fi)
if [ ${#sources[@]} -eq 0 ]; then echo "no tracked source in $db"; exit 2; fi

out=$(mktemp)
trap 'rm -f "$out"' EXIT
# A finding makes clang-tidy exit non-zero; the findings are read from its
# output instead, so that every file is checked.
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -n 4 "$tool" -p "$build" --quiet --use-color=false >"$out" 2>/dev/null || true

findings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' "$out" | sed "s|^$root/||" | sort -u || true)
failing=$findings
if [ -n "$failing" ]; then
  echo "clang-tidy findings:"
  printf '%s\n' "$failing" | sed 's/^/  /'
  exit 1
fi
echo "clang-tidy: ${#sources[@]} sources checked, no finding"
