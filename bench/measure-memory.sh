#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Peak memory of korvax-check on the generated benchmark strategy (at least
# 50 MB over a few hundred files), divided by the script bytes.
#
#   bench/measure-memory.sh [BUILD_DIR]     (default: build)
#
# Needs the benchmarks built (Google Benchmark installed) and /usr/bin/time.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}
bench="$build/bench/analysis_bench"
checker="$build/tools/korvax-check/korvax-check"
for tool in "$bench" "$checker" /usr/bin/time; do
  [ -x "$tool" ] || { echo "missing: $tool" >&2; exit 2; }
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/korvax-memory-XXXXXX")
trap 'rm -rf "$dir"' EXIT

read -r top files bytes < <("$bench" --write-strategy "$dir")
/usr/bin/time -v "$checker" --seed 1 "$top" >/dev/null 2>"$dir/time.txt" || {
  cat "$dir/time.txt" >&2
  exit 1
}
peak_kb=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$dir/time.txt")
elapsed=$(awk -F': ' '/Elapsed \(wall clock\)/ { print $2 }' "$dir/time.txt")
awk -v kb="$peak_kb" -v bytes="$bytes" -v files="$files" -v t="$elapsed" 'BEGIN {
  printf "strategy: %d files, %.1f MB\n", files, bytes / 1e6
  printf "korvax-check: %s wall clock, peak memory %.1f MB = %.2fx the script bytes (aim: under 10x)\n",
         t, kb * 1024 / 1e6, kb * 1024 / bytes
}'
