#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The server's bash completion offers every option its --help names, and no
# word after an option that takes a number.
#
#   lsp-completion.sh COMPLETION-SCRIPT KORVAX-LSP
set -uo pipefail

# shellcheck source=/dev/null
source "$1"
command=korvax-lsp complete=_korvax_lsp
# shellcheck source=tests/install/expect-completion.sh
source "$(dirname "${BASH_SOURCE[0]}")/expect-completion.sh"

options=$( { "$2" --help; "$2" --version > /dev/null && echo "--version --help"; } |
  grep -o -- '--[a-z][-a-z]*' | sort -u | xargs)
[ -n "$options" ] || { echo "FAIL: no options in --help" >&2; exit 1; }
expect "options" "$options" -
expect "options from --m" "--max-message-size" --m
expect "a delay's number" "" --analysis-delay ""
[ $failures -eq 0 ]
