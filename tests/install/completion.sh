#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The checker's bash completion offers what korvax-check --help lists (every
# option, every game-setting key) and the right files after each option.
#
#   completion.sh COMPLETION-SCRIPT KORVAX-CHECK
set -uo pipefail

program=$2
# shellcheck source=/dev/null
source "$1"

command=korvax-check complete=_korvax_check
# shellcheck source=tests/install/expect-completion.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect-completion.sh"

help=$("$program" --help)
options=$(help_options "$help")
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
