#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every error of a strategy full of unknown names against the first-error
# mode on a correct strategy of the same size: whole korvax-check processes,
# CPU time (user + system), the median of RUNS each, reported as a ratio.
#
#   bench/allerrors-scale.sh [BUILD_DIR] [CONSTANTS] [NAMES] [RUNS]
#       (defaults: build 4000 20000 5)
#
# The erroneous strategy defines CONSTANTS constants, then uses NAMES
# distinct unknown names, one rule each; in the correct one each of those
# names is replaced by a defined constant, the file the same size give or
# take a few bytes. Two kinds of names: numbered like the constants
# (GOAL-NUMBRR-00017), and letters only (sn-qwerty-asdfgh).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}
constants=${2:-4000}
names=${3:-20000}
runs=${4:-5}
checker="$build/tools/korvax-check/korvax-check"
for tool in "$checker" /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/korvax-allerrors-XXXXXX")
trap 'rm -rf "$dir"' EXIT

python3 - "$dir" "$constants" "$names" <<'PY'
import random, sys
out, nc, nu = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
random.seed(1)
consts = [f"GOAL-NUMBER-{i:05d}" for i in range(nc)]
head = "".join(f"(defconst {c} {i % 40 + 1})\n" for i, c in enumerate(consts))
word = lambda: "".join(random.choice("abcdefghijklmnopqrstuvwxyz") for _ in range(6))
kinds = {"numbered": [f"GOAL-NUMBRR-{i:06d}" for i in range(nu)],
         "letters": [f"sn-{word()}-{word()}" for _ in range(nu)]}
rule = "(defrule (goal {} 1) => (do-nothing))\n"
for kind, unknown in kinds.items():
    open(f"{out}/{kind}-errors.per", "w").write(head + "".join(rule.format(u) for u in unknown))
open(f"{out}/correct.per", "w").write(head + "".join(rule.format(consts[i % nc]) for i in range(nu)))
PY

# The median CPU seconds of RUNS runs of the checker with the arguments.
cpu() {
  local times=()
  for _ in $(seq "$runs"); do
    times+=("$(/usr/bin/time -f '%U %S' -o "$dir/time.txt" "$checker" "$@" >/dev/null 2>&1 || true
               tail -1 "$dir/time.txt" | awk '{ print $1 + $2 }')")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

base=$(cpu "$dir/correct.per")
echo "first-error mode, correct strategy ($constants constants, $names rules): ${base} s"
for kind in numbered letters; do
  t=$(cpu --all-errors "$dir/$kind-errors.per")
  awk -v t="$t" -v b="$base" -v k="$kind" -v n="$names" 'BEGIN {
    printf "all errors, %d unknown names (%s): %s s = %.1fx\n", n, k, t, (b > 0 ? t / b : 0) }'
done
