#!/bin/bash
# SPDX-License-Identifier: MIT
# Start-up of the editor and of a bare QsciScintilla on the same 10 MB
# script, five runs each, alternating. Usage: startup.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: startup.sh BUILD_DIR}
program="$build/bench/editor/editor_startup"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$program" write "$folder/large.per" 10485760
for run in 1 2 3 4 5; do
  "$program" bare "$folder/large.per"
  "$program" editor "$folder/large.per"
done
