#!/usr/bin/env bash
# Builds the fuzz targets with clang++ and runs each for a while:
#   fuzz/run.sh SECONDS [BUILD_DIR] [JOBS_PER_TARGET]
# First every input under fuzz/regress/<target>/ (the reproducers of past
# findings) is replayed once; then fuzz_lines and fuzz_props run side by side
# for SECONDS, starting from the seed corpus in fuzz/corpus/<target>/. New
# inputs go to BUILD_DIR/corpus-<target>, never into the committed seeds.
# Exits non-zero on a failed build, a failed replay or any finding; the
# findings are kept as BUILD_DIR/findings/<target>/crash-* and the like.
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh SECONDS [BUILD_DIR] [JOBS_PER_TARGET]}
here=$(cd "$(dirname "$0")" && pwd)
build=${2:-$here/../build-fuzz}
jobs=${3:-1}

mkdir -p "$build"
if ! { cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build "$build" -j"$(nproc)"; } >"$build/build.log" 2>&1; then
  echo "fuzz build failed:"; tail -n 40 "$build/build.log"; exit 1
fi

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for target in fuzz_lines fuzz_props; do
  regress=$here/regress/${target#fuzz_}
  if compgen -G "$regress/*" >/dev/null; then
    if "$build/$target" -runs=1 "$regress"/* >"$build/$target-regress.log" 2>&1; then
      echo "$target: replayed $(ls "$regress" | wc -l) past findings"
    else
      echo "$target: a past finding fails again:"; tail -n 30 "$build/$target-regress.log"; status=1
    fi
  fi
done
[ "$status" = 0 ] || exit "$status"

pids=()
for target in fuzz_lines fuzz_props; do
  name=${target#fuzz_}
  mkdir -p "$build/corpus-$name" "$build/findings/$name"
  if [ "$jobs" -gt 1 ]; then parallel=(-fork="$jobs"); else parallel=(); fi
  "$build/$target" "${parallel[@]}" -max_total_time="$seconds" -timeout=60 \
      -dict="$here/$name.dict" -print_final_stats=1 \
      -artifact_prefix="$build/findings/$name/" \
      "$build/corpus-$name" "$here/corpus/$name" >"$build/$target.log" 2>&1 &
  pids+=($!)
done
for i in 0 1; do
  target=$([ $i = 0 ] && echo fuzz_lines || echo fuzz_props)
  if wait "${pids[$i]}"; then
    # Forked workers print no final stats: the counts may be missing.
    runs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' | tail -n 1 || true)
    cov=$(grep -ao 'cov: [0-9]* ft: [0-9]*' "$build/$target.log" | tail -n 1 || true)
    echo "$target: no finding in ${seconds} s, ${runs:-?} runs, $cov"
  else
    echo "$target: FINDING (log: $build/$target.log)"; grep -a -A 30 'ERROR\|fuzz_lines:\|fuzz_props:\|==ERROR' "$build/$target.log" | head -n 60
    ls "$build/findings/${target#fuzz_}"
    status=1
  fi
done
exit "$status"
