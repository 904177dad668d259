#!/usr/bin/env bash
# The main job on the bundled example: analyse it with korvax-check and, when
# a display is available, open it in the editor.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}
example="$here/examples/strategy.per"

"$build/tools/korvax-check/korvax-check" --seed 1 "$example"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$build/scrivet/scrivet" ]; then
  exec "$build/scrivet/scrivet" "$example"
else
  echo
  echo "No display: to see the editor, run it under Xvfb, for example:"
  echo "  xvfb-run -a $build/scrivet/scrivet $example"
fi
