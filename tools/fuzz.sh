#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS.
#
#   tools/fuzz.sh SECONDS [TARGET...]     e.g. tools/fuzz.sh 600 analysis_fuzzer
#
# Without targets every fuzz/*_fuzzer.cpp is run, one after the other.
# FUZZ_JOBS (default 2) worker processes per target. The corpus a target
# grows lives in fuzz-out/corpus/<target>; every target is seeded from the
# one seed corpus fuzz/corpus and the inputs the fuzzers once broke the
# analysis with, tests/regressions/inputs; crashing, hanging and leaking
# inputs land in fuzz-out/artifacts/<target>/, the logs in fuzz-out/logs/.
# Exit status 1 when a target found something.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:?usage: tools/fuzz.sh SECONDS [TARGET...]}
shift
jobs=${FUZZ_JOBS:-2}
build="$here/build-fuzz"
out="$here/fuzz-out"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$here"/fuzz/*_fuzzer.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

cmake -S "$here" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVAX_FUZZ=ON \
  -DBUILD_TESTING=OFF -DKORVAX_BUILD_BENCH=OFF -DSCRIVET_BUILD_EDITOR=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"

# Each fuzzing process writes its cases into a scratch directory of its
# own; a process ended by a crash or a timeout cannot remove it, so they all
# live under one directory of this run's inside fuzz-out/, removed when the
# run is over. Runs side by side (one per target) keep apart.
mkdir -p "$out"
TMPDIR=$(mktemp -d "$out/tmp.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

status=0
for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  artifacts="$out/artifacts/$target"
  log="$out/logs/$target.log"
  mkdir -p "$corpus" "$artifacts" "$out/logs"
  echo "fuzzing $target for ${seconds}s with $jobs workers (log: $log)"
  if ! "$build/fuzz/$target" -fork="$jobs" -max_total_time="$seconds" \
        -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/" \
        "$corpus" "$here/fuzz/corpus" "$here/tests/regressions/inputs" >"$log" 2>&1; then
    status=1
    echo "$target found something: see $log and $artifacts" >&2
  fi
  grep -E '^#[0-9]+' "$log" | tail -n 1 || true
done
exit $status
