#!/usr/bin/env bash
# The checker's bash completion offers what korvax-check --help lists (every
# option, every game-setting key) and the right files after each option.
#
#   completion.sh COMPLETION-SCRIPT KORVAX-CHECK
set -uo pipefail

program=$2
# shellcheck source=/dev/null
source "$1"

failures=0
# expect "WHAT" "EXPECTED WORDS" WORD...: completing the last WORD.
expect() {
  local what=$1 expected=$2
  shift 2
  COMP_WORDS=(korvax-check "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _korvax_check
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
  expected=$(printf '%s\n' $expected | sort | xargs)
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $what: expected [$expected], got [$got]" >&2
    failures=$((failures + 1))
  fi
}

help=$("$program" --help)
options=$(awk '/^Options:/ { on = 1; next } on && /^  -/ { n = split($1, o, ","); for (i = 1; i <= n; i++) print o[i] }' <<< "$help")
keys=$(tr '\n' ' ' <<< "$help" | sed -n 's/.*KEY is one of \([^;]*\);.*/\1/p' | tr -d ',' | xargs)
[ -n "$options" ] && [ -n "$keys" ] || { echo "FAIL: no options or keys in --help" >&2; exit 1; }

expect "options" "$options" -
expect "long options from --s" "$(grep -- '^--s' <<< "$options")" --s
expect "setting keys" "$(printf '%s=\n' $keys)" -s ""
expect "setting keys from map-" "map-size= map-type=" --setting map-
expect "a constant's text" "" -c ""

cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
mkdir folder
touch top.per SHOUT.PER notes.txt korvax.json
expect "the top-level file: scripts and folders" "top.per SHOUT.PER folder" ""
expect "an extra file: any file" "top.per SHOUT.PER notes.txt korvax.json folder" -f ""
expect "a project file: JSON files and folders" "korvax.json folder" --project ""
expect "an output: any file" "notes.txt" -o n

[ $failures -eq 0 ]
