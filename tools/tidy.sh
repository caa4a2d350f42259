#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over every tracked C++
# source of a configured build, through its compile database:
#   tools/tidy.sh [BUILD_DIR]     (default: build; configure it first)
# Prints each finding once and exits 1 if there is any (CI). CLANG_TIDY names
# the program (default: clang-tidy).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
tool=${CLANG_TIDY:-clang-tidy}
db=$build/compile_commands.json
if [ ! -f "$db" ]; then echo "no $db: configure the build first"; exit 2; fi

# Files under rework: their findings are shown but do not fail the run yet.
# Each entry goes when its files are clean.
pending='^(bridge/|tests/bridge/|tests/simulation/test_broad_phase\.cpp)'

sources=()
while IFS= read -r f; do
  if grep -qF "\"$root/$f\"" "$db"; then sources+=("$f"); fi
done < <(git ls-files -- '*.cpp')
if [ ${#sources[@]} -eq 0 ]; then echo "no tracked source in $db"; exit 2; fi

out=$(mktemp)
trap 'rm -f "$out"' EXIT
# A finding makes clang-tidy exit non-zero; the findings are read from its
# output instead, so that every file is checked.
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -n 4 "$tool" -p "$build" --quiet --use-color=false >"$out" 2>/dev/null || true

findings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' "$out" | sed "s|^$root/||" | sort -u || true)
failing=$(grep -vE "$pending" <<<"$findings" | grep . || true)
shown=$(grep -E "$pending" <<<"$findings" | grep . || true)
if [ -n "$shown" ]; then
  echo "findings in files under rework (not failing yet): $(wc -l <<<"$shown")"
  printf '%s\n' "$shown" | sed 's/^/  /'
fi
if [ -n "$failing" ]; then
  echo "clang-tidy findings:"
  printf '%s\n' "$failing" | sed 's/^/  /'
  exit 1
fi
echo "clang-tidy: ${#sources[@]} sources checked, no finding outside the files under rework"
