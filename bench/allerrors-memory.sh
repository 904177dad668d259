#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Memory per diagnostic of every error at once: whole korvax-check processes
# in each diagnostic format, peak resident memory with --all-errors of a
# strategy with an error in each of RULES rules and of one with an error in
# each of twice as many. What the second needs more, per diagnostic, is what
# a diagnostic costs (its rule is dropped from the strategy, so the tree
# does not grow with it). The reference is the same strategy of 2 x RULES
# rules with no error (each rule names a defined constant instead of an
# unknown name of the same length): the ratio errors / none. The median of
# RUNS each.
#
#   bench/allerrors-memory.sh [CHECKER] [RULES] [RUNS]
#       (defaults: build/tools/korvax-check/korvax-check 100000 3)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
checker=${1:-$here/build/tools/korvax-check/korvax-check}
rules=${2:-100000}
runs=${3:-3}
for tool in "$checker" /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/korvax-allerrors-memory-XXXXXX")
trap 'rm -rf "$dir"' EXIT

python3 - "$dir" "$rules" <<'PY'
import sys
out, n = sys.argv[1], int(sys.argv[2])
consts = 1000
head = "".join(f"(defconst GOAL-NUMBER-{i:07d} {i % 40 + 1})\n" for i in range(consts))
rule = "(defrule (goal {} 1) => (do-nothing))\n"
for name, count in (("errors", n), ("errors2", 2 * n)):
    open(f"{out}/{name}.per", "w").write(head + "".join(rule.format(f"GOAL-NUMBRR-{i:07d}") for i in range(count)))
open(f"{out}/none.per", "w").write(head + "".join(rule.format(f"GOAL-NUMBER-{i % consts:07d}") for i in range(2 * n)))
PY

# The median peak resident KiB of RUNS runs of the checker with the arguments.
peak() {
  local kib=()
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%M' -o "$dir/time.txt" "$checker" "$@" >/dev/null 2>&1 || true
    kib+=("$(tail -1 "$dir/time.txt")")
  done
  printf '%s\n' "${kib[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

echo "$rules and $((2 * rules)) rules with an error each, peak resident memory, median of $runs: $checker"
printf '%-7s %12s %12s %12s %14s %7s\n' format "none KiB" "errors KiB" "errors2 KiB" "per diagnostic" ratio
for format in text gcc github json sarif; do
  none=$(peak --all-errors --jobs 1 --format "$format" "$dir/none.per")
  errors=$(peak --all-errors --jobs 1 --format "$format" "$dir/errors.per")
  errors2=$(peak --all-errors --jobs 1 --format "$format" "$dir/errors2.per")
  awk -v f="$format" -v a="$none" -v b="$errors" -v c="$errors2" -v n="$rules" 'BEGIN {
    printf "%-7s %12d %12d %12d %12.0f B %7.2f\n", f, a, b, c, (c - b) * 1024 / n, c / a }'
done
