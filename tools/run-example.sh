#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The main job on the bundled example: analyse it with korvax-check and, when
# a display is available, open it in the editor.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
example="$here/examples/strategy.per"

# From the project folder, so that the summary names the files as
# examples/...; the seed makes the example's random choice repeatable.
(cd "$here" && "$build/tools/korvax-check/korvax-check" --seed 1 examples/strategy.per)

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$build/scrivet/scrivet" ]; then
  exec "$build/scrivet/scrivet" "$example"
else
  echo
  echo "No display: to see the editor, run it under Xvfb, for example:"
  echo "  xvfb-run -a $build/scrivet/scrivet $example"
fi
