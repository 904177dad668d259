#!/bin/bash
# SPDX-License-Identifier: MIT
# Start-up of the editor and of a bare QsciScintilla on the same 10 MB
# script, to the end of all the start-up work (see editor_startup.cpp),
# RUNS runs each (default 7), alternating; then each program's median and
# the editor's ratio to the bare control. Usage: startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: startup.sh BUILD_DIR [RUNS]}
runs=${2:-7}
program="$build/bench/editor/editor_startup"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$program" write "$folder/large.per" 10485760
for ((run = 1; run <= runs; ++run)); do
  "$program" bare "$folder/large.per" | tee -a "$folder/times"
  "$program" editor "$folder/large.per" | tee -a "$folder/times"
done
median() { grep "^$1 " "$folder/times" | awk '{print $2}' | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
bare=$(median bare)
editor=$(median editor)
echo "median to the end of start-up work: bare $bare ms, editor $editor ms, ratio $(awk -v e="$editor" -v b="$bare" 'BEGIN {printf "%.2f", e / b}')"
