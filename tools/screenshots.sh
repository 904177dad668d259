#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the editor's screenshots in docs/screenshots/: the bundled example
# open in the main window, the results of analysing it and the two option
# sheets, as a new user sees them (first-run settings, a fresh settings
# store that is thrown away afterwards), on a virtual X display.
#
# Usage: tools/screenshots.sh [build folder]   (default: build/)
# Needs: xvfb-run (package xvfb), a build with the editor.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)

cmake --build "$build" --target scrivet_screenshots
program="$build/tools/screenshots/scrivet_screenshots"

store=$(mktemp -d)
# The example is shown from a folder of the same name on every machine, so
# that no path of the machine taking the pictures shows in them.
scripts=/tmp/scrivet-screenshots/Scripts
if [ -e /tmp/scrivet-screenshots ]; then
  echo "screenshots.sh: /tmp/scrivet-screenshots exists (another run?); remove it first" >&2
  exit 1
fi
trap 'rm -rf "$store" /tmp/scrivet-screenshots' EXIT
mkdir -m 700 "$store/runtime"
mkdir -p "$scripts"
cp "$here"/examples/*.per "$scripts/"

cd "$scripts"
XDG_CONFIG_HOME="$store/config" XDG_RUNTIME_DIR="$store/runtime" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x900x24" \
  "$program" strategy.per "$here/docs/screenshots"
