#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang and runs each for SECONDS.
#
#   tools/fuzz.sh SECONDS [TARGET...]     e.g. tools/fuzz.sh 600 analysis_fuzzer
#
# Without targets every fuzz/*_fuzzer.cpp is run. FUZZ_JOBS (default 2)
# worker processes per target; FUZZ_PARALLEL=1 runs the targets side by
# side instead of one after the other. The corpus a target grows lives in
# fuzz-out/corpus/<target>; it is seeded from the scripts' seed corpus
# fuzz/corpus (or fuzz/corpus-<name> for <name>_fuzzer, where the input is
# no script) and the inputs it once failed on, tests/regressions/inputs/<name>;
# crashing, hanging and leaking inputs land in fuzz-out/artifacts/<target>/,
# the logs in fuzz-out/logs/. Exit status 1 when a target found something.
#
# FUZZ_MAX_LEN (default 8192) is the longest input tried. The deep and long
# inputs (100,000 nested arrays, a script on one line, thousands of nested
# blocks) need far more: FUZZ_MAX_LEN=1048576 is a run of its own, with its
# corpus in fuzz-out/corpus-long/<target> (long inputs would slow the
# short run's corpus down for good) and its logs as <target>-long.log.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:?usage: tools/fuzz.sh SECONDS [TARGET...]}
shift
jobs=${FUZZ_JOBS:-2}
max_len=${FUZZ_MAX_LEN:-8192}
long=""
[ "$max_len" -gt 8192 ] && long="-long"
parallel=${FUZZ_PARALLEL:-0}
build="$here/build-fuzz"
out="$here/fuzz-out"

targets=("$@")

# The editor is configured (not built) for the Qt and QScintilla targets
# the lexer's fuzzer uses.
cmake -S "$here" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVAX_FUZZ=ON -DSCRIVET_BUILD_EDITOR=ON \
  -DBUILD_TESTING=OFF -DKORVAX_BUILD_BENCH=OFF >/dev/null
# Without targets: every one the configuration has (the lexer's needs
# QScintilla).
if [ ${#targets[@]} -eq 0 ]; then
  configured=$(ninja -C "$build" -t targets all)
  for source in "$here"/fuzz/*_fuzzer.cpp; do
    target=$(basename "$source" .cpp)
    if grep -q "^$target: phony" <<<"$configured"; then
      targets+=("$target")
    else
      echo "$target is not configured here: left out" >&2
    fi
  done
fi
cmake --build "$build" --parallel "${FUZZ_BUILD_JOBS:-8}" --target "${targets[@]}"

# Each fuzzing process writes its cases into a scratch directory of its
# own; a process ended by a crash or a timeout cannot remove it, so they all
# live under one directory of this run's inside fuzz-out/, removed when the
# run is over. Runs side by side keep apart.
mkdir -p "$out"
TMPDIR=$(mktemp -d "$out/tmp.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/fuzz/lsan.supp}

# fuzz TARGET: one target's run; its status is the fuzzer's.
fuzz() {
  local target=$1 name=${1%_fuzzer}
  local corpus="$out/corpus$long/$target" artifacts="$out/artifacts/$target" log="$out/logs/$target$long.log"
  mkdir -p "$corpus" "$artifacts" "$out/logs"
  # The scripts' seed corpus, or the target's own where its input is no
  # script, and the inputs the target once failed on.
  local seeds=("$here/fuzz/corpus")
  [ -d "$here/fuzz/corpus-$name" ] && seeds=("$here/fuzz/corpus-$name")
  [ -d "$here/tests/regressions/inputs/$name" ] && seeds+=("$here/tests/regressions/inputs/$name")
  "$build/fuzz/$target" -fork="$jobs" -max_total_time="$seconds" \
    -max_len="$max_len" -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}" >"$log" 2>&1
}

# report TARGET STATUS: the last statistics line, or where to look.
report() {
  local target=$1 log="$out/logs/$1$long.log"
  if [ "$2" -ne 0 ]; then
    echo "$target found something: see $log and $out/artifacts/$target" >&2
  fi
  echo "$target: $(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)"
}

status=0
if [ "$parallel" = 1 ]; then
  echo "fuzzing ${targets[*]} side by side for ${seconds}s, $jobs workers each (logs: $out/logs)"
  pids=()
  for target in "${targets[@]}"; do
    fuzz "$target" &
    pids+=($!)
  done
  for i in "${!targets[@]}"; do
    result=0
    wait "${pids[$i]}" || result=$?
    [ $result -eq 0 ] || status=1
    report "${targets[$i]}" $result
  done
else
  for target in "${targets[@]}"; do
    echo "fuzzing $target for ${seconds}s with $jobs workers (log: $out/logs/$target$long.log)"
    result=0
    fuzz "$target" || result=$?
    [ $result -eq 0 ] || status=1
    report "$target" $result
  done
fi
exit $status
