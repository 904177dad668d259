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
# (GOAL-NUMBRR-00017), and letters only (sn-qwerty-asdfgh). Each is also
# checked in the first-error mode (the same bytes, which stop at the first
# name), and in all-errors mode in the text format (which shows no
# suggestions, so none are looked for) and in gcc (which shows them).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}
constants=${2:-4000}
names=${3:-20000}
runs=${4:-5}
checker="$build/tools/korvax-check/korvax-check"
for tool in "$checker" python3; do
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

# The median CPU seconds (user + system, to the microsecond) of RUNS runs of
# the checker with the arguments.
cpu() {
  python3 - "$runs" "$checker" "$@" <<'PY'
import resource, subprocess, sys
runs, command = int(sys.argv[1]), sys.argv[2:]
times = []
for _ in range(runs):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    times.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
print(f"{sorted(times)[(len(times) - 1) // 2]:.4f}")
PY
}

base=$(cpu "$dir/correct.per")
echo "first-error mode, correct strategy ($constants constants, $names rules): ${base} s"
for kind in numbered letters; do
  same=$(cpu "$dir/$kind-errors.per")
  text=$(cpu --all-errors "$dir/$kind-errors.per")
  gcc=$(cpu --all-errors --format gcc "$dir/$kind-errors.per")
  awk -v s="$same" -v t="$text" -v g="$gcc" -v b="$base" -v k="$kind" -v n="$names" 'BEGIN {
    printf "%s names: first-error mode on the same bytes %s s\n", k, s
    printf "  all errors, %d unknown names, text (no suggestions shown): %s s = %.1fx the correct strategy, %.1fx the same bytes\n", n, t, (b > 0 ? t / b : 0), (s > 0 ? t / s : 0)
    printf "  all errors, gcc (with suggestions): %s s = %.1fx, %.1fx\n", g, (b > 0 ? g / b : 0), (s > 0 ? g / s : 0) }'
done
