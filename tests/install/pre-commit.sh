#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The hook of .pre-commit-hooks.yaml, run by pre-commit itself in a fresh
# repository with the staged korvax-check on PATH: correct scripts pass, a
# wrong one fails the commit with every error, whatever the random draw,
# other files are left alone, a script under a project file is checked as
# part of its strategy, and the hook's args reach korvax-check; the
# korvax-format hook passes laid-out scripts and names the others.
#
#   pre-commit.sh SOURCE-TREE BIN-DIR
set -uo pipefail

source_tree=$1
export PATH="$2:$PATH"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PRE_COMMIT_HOME="$work/cache"

cd "$work" && git init -q repo && cd repo || exit 1
mkdir rules
printf '(defrule (true) => (disable-self))\n' > good.per
printf '(defrule (true) => (disable-self))\n' > rules/GOOD.PER
printf '(defrule (true) => (no-such-action))\n' > rules/wrong.per
printf 'not a script\n' > notes.txt
# part.per uses a constant of the top-level file: wrong alone, right in its strategy.
mkdir strategy
printf '(defconst share 90)\n(load "part")\n' > strategy/top.per
printf '(defrule (true) => (set-strategic-number sn-percent-civilian-gatherers share))\n' > strategy/part.per
printf '{"topLevel": "top.per"}\n' > strategy/korvax.json
# Broken in one draw out of a hundred, and with two errors.
mkdir random
printf '(load-random 98 "fine" 1 "broken" "fine")\n' > random/main.per
printf '(defrule (true) => (disable-self))\n' > random/fine.per
printf '(defrule (true) => (bad-one))\n(defrule (true) => (bad-two))\n' > random/broken.per
# Right only with the constant that args: define.
printf '(defrule (true) => (set-goal 1 limit))\n' > limit.per
git add .

failures=0
hook=korvax-check
# run EXPECTED-STATUS FILE...: $hook over FILE..., its output in $out.
run() {
  local expected=$1
  shift
  out=$(pre-commit try-repo "$source_tree" "$hook" --files "$@" 2>&1)
  local status=$?
  if [ $status -ne "$expected" ]; then
    echo "FAIL: on $*: status $status, expected $expected; output:" >&2
    echo "$out" >&2
    failures=$((failures + 1))
  fi
}

run 0 good.per rules/GOOD.PER notes.txt
run 1 good.per rules/wrong.per
grep -q "rules/wrong.per:1:21: error: Unknown symbol: 'no-such-action'." <<< "$out" ||
  { echo "FAIL: the message of the wrong script is not shown: $out" >&2; failures=$((failures + 1)); }
run 0 strategy/part.per strategy/top.per
mv strategy/korvax.json strategy/unused.json
run 1 strategy/part.per
mv strategy/unused.json strategy/korvax.json
run 1 random/main.per
grep -q "random/broken.per:1:21: error: Unknown symbol: 'bad-one'." <<< "$out" &&
  grep -q "random/broken.per:2:21: error: Unknown symbol: 'bad-two'." <<< "$out" ||
  { echo "FAIL: not every error of the rare branch is shown: $out" >&2; failures=$((failures + 1)); }

# args: from a configuration, before the file names.
cat > .pre-commit-config.yaml <<YAML
repos:
- repo: local
  hooks:
  - id: korvax-check
    name: korvax-check
    entry: $source_tree/tools/pre-commit-korvax-check
    language: system
    files: '\.per\$'
    args: [--constant, limit=5, --max-errors=1]
YAML
out=$(pre-commit run korvax-check --files limit.per 2>&1)
[ $? -eq 0 ] || { echo "FAIL: the args did not reach korvax-check: $out" >&2; failures=$((failures + 1)); }
sed -i 's/--constant, limit=5, //' .pre-commit-config.yaml
out=$(pre-commit run korvax-check --files limit.per 2>&1)
[ $? -eq 1 ] && grep -q "limit.per:1:32: error: Unknown symbol: 'limit'." <<< "$out" ||
  { echo "FAIL: the script passed without the constant: $out" >&2; failures=$((failures + 1)); }
rm .pre-commit-config.yaml

run 0 notes.txt
grep -q "korvax-check.*(no files to check)Skipped" <<< "$out" ||
  { echo "FAIL: a file that is no script was not skipped: $out" >&2; failures=$((failures + 1)); }

# The layout hook: formatted scripts pass, one that is not fails, named.
hook=korvax-format
printf '(defrule\n\t(true)\n=>\n\t(disable-self)\n)\n' > formatted.per
git add formatted.per
run 0 formatted.per notes.txt
run 1 formatted.per good.per
grep -q "^good.per$" <<< "$out" ||
  { echo "FAIL: the script to lay out is not named: $out" >&2; failures=$((failures + 1)); }

[ $failures -eq 0 ]
