#!/bin/bash
# SPDX-License-Identifier: MIT
# Start-up of the editor and of a bare QsciScintilla on the same 10 MB
# script, to the end of the start-up work and to the end of the work that
# waits until the user is idle (see editor_startup.cpp),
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
# median PROGRAM FIELD: the median of a field of the program's lines.
median() { grep "^$1 " "$folder/times" | awk -v f="$2" '{print $f}' | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
bare=$(median bare 2)
editor=$(median editor 2)
echo "median to the end of start-up work: bare $bare ms, editor $editor ms, ratio $(awk -v e="$editor" -v b="$bare" 'BEGIN {printf "%.2f", e / b}')"
echo "median to the end of the work done once the user is idle: bare $(median bare 20) ms, editor $(median editor 20) ms (CPU in all: bare $(median bare 22) ms, editor $(median editor 22) ms)"
