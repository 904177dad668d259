#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs kate-syntax-highlighter over the fixture with our definition installed
# beside the bundled ones, letting it choose the definition by the file name
# as Kate does (another bundled definition claims *.per too), and compares
# the formats it assigns with the golden file.
#   kate_test.sh SOURCE_DIR            compare
#   kate_test.sh SOURCE_DIR --refresh  rewrite the golden file (review the diff)
set -euo pipefail
src=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/org.kde.syntax-highlighting/syntax"
cp "$src/editors/kate/korvax-per.xml" "$scratch/org.kde.syntax-highlighting/syntax/"
XDG_DATA_HOME=$scratch QT_QPA_PLATFORM=offscreen \
  kate-syntax-highlighter -f ansi --syntax-trace format -b \
  "$src/tests/editors/fixture.per" | sed 's/\x1b\[[0-9;]*[mK]//g' > "$scratch/out"
golden="$src/tests/editors/fixture.kate.golden"
if [ "${2:-}" = "--refresh" ]; then
  cp "$scratch/out" "$golden"
  exit 0
fi
diff -u "$golden" "$scratch/out"
