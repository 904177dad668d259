#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# korvax-format against korvax-check on the same bytes, each a process of
# its own: a generated strategy of about MB megabytes (one file by default)
# is checked, and all of its files formatted, RUNS times each, alternating
# which goes first. Prints the median CPU time (user + system) of both and
# their ratio (aim: formatting within 2x the check).
#
#   bench/format-speed.sh [BUILD_DIR] [MB] [FILES] [RUNS]   (default: build 10 1 7)
#
# Needs the benchmarks built (-DKORVAX_BUILD_BENCH=ON, for process_bench,
# which writes the strategy) and /usr/bin/time.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
mb=${2:-10}
files=${3:-1}
runs=${4:-7}
writer="$build/bench/process/process_bench"
checker="$build/tools/korvax-check/korvax-check"
formatter="$build/tools/korvax-format/korvax-format"
for tool in "$writer" "$checker" "$formatter" /usr/bin/time; do
  [ -x "$tool" ] || { echo "missing: $tool" >&2; exit 2; }
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/korvax-format-speed-XXXXXX")
trap 'rm -rf "$dir"' EXIT
"$writer" --keep "$dir" --mb "$mb" --files "$files" --runs 1 > /dev/null
cd "$dir"
scripts=(*.per)
bytes=$(cat "${scripts[@]}" | wc -c)

# cpu PROGRAM ARGS...: its user + system seconds; it must succeed.
cpu() {
  /usr/bin/time -f '%U %S' -o "$dir/time.txt" "$@" > /dev/null
  awk '{ print $1 + $2 }' "$dir/time.txt"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Once each unmeasured, so that both read from the page cache.
cpu "$checker" --seed 1 main.per > /dev/null
cpu "$formatter" "${scripts[@]}" > /dev/null
: > "$dir/check.txt"
: > "$dir/format.txt"
for ((i = 0; i < runs; ++i)); do
  if ((i % 2 == 0)); then
    cpu "$checker" --seed 1 main.per >> "$dir/check.txt"
    cpu "$formatter" "${scripts[@]}" >> "$dir/format.txt"
  else
    cpu "$formatter" "${scripts[@]}" >> "$dir/format.txt"
    cpu "$checker" --seed 1 main.per >> "$dir/check.txt"
  fi
done
check=$(median < "$dir/check.txt")
format=$(median < "$dir/format.txt")
awk -v b="$bytes" -v n="${#scripts[@]}" -v c="$check" -v f="$format" -v r="$runs" 'BEGIN {
  printf "strategy: %d file(s), %.1f MB; median of %d runs\n", n, b / 1e6, r
  printf "korvax-check:  %.3f s CPU\n", c
  printf "korvax-format: %.3f s CPU = %.2fx the check (aim: at most 2x)\n", f, f / c
}'
