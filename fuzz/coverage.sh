#!/usr/bin/env bash
# Line and branch coverage of the worker's sources by a fuzz corpus:
#   fuzz/coverage.sh TARGET CORPUS_DIR... [-- BUILD_DIR]
# TARGET is fuzz_lines or fuzz_props. Builds the target without sanitizers
# but with clang's source-based coverage, replays every input once and prints
# llvm-cov's report for bridge/ and physics/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
target=${1:?usage: fuzz/coverage.sh TARGET CORPUS_DIR... [-- BUILD_DIR]}
shift
dirs=()
build=$here/../build-fuzz-cov
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then build=$2; break; fi
  dirs+=("$1"); shift
done
suffix=$(clang++ --version | grep -o 'version [0-9]*' | grep -o '[0-9]*')
profdata=$(command -v llvm-profdata-"$suffix" || command -v llvm-profdata)
cov=$(command -v llvm-cov-"$suffix" || command -v llvm-cov)

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DFUZZ_COVERAGE=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "$target" >/dev/null
rm -f "$build"/*.profraw
LLVM_PROFILE_FILE="$build/$target.profraw" "$build/$target" "${dirs[@]}" >/dev/null
"$profdata" merge -sparse "$build/$target.profraw" -o "$build/$target.profdata"
"$cov" report "$build/$target" -instr-profile="$build/$target.profdata" \
       "$here/../bridge" "$here/../physics"
