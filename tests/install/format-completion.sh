#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# korvax-format's bash completion offers what korvax-format --help lists
# and the right files after each option.
#
#   format-completion.sh COMPLETION-SCRIPT KORVAX-FORMAT
set -uo pipefail

program=$2
# shellcheck source=/dev/null
source "$1"

command=korvax-format complete=_korvax_format
# shellcheck source=tests/install/expect-completion.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect-completion.sh"

options=$(help_options "$("$program" --help)")
[ -n "$options" ] || { echo "FAIL: no options in --help" >&2; exit 1; }
expect "options" "$options" -
expect "a range's lines" "" --range ""

cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
mkdir folder
touch top.per SHOUT.PER notes.txt korvax.json
expect "scripts and folders" "top.per SHOUT.PER folder" ""
expect "a project file: JSON files and folders" "korvax.json folder" --project ""

[ $failures -eq 0 ]
