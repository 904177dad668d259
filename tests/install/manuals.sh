#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed manual pages are exactly the ones the build makes, and each
# renders without a warning.
#
#   manuals.sh MAN-DIR PAGE...   (each PAGE under MAN-DIR/manN, N its extension)
set -uo pipefail

dir=$1
shift
failures=0
for page in "$@"; do
  file="$dir/man${page##*.}/$page.gz"
  if [ ! -f "$file" ]; then
    echo "FAIL: $page is not installed" >&2
    failures=$((failures + 1))
    continue
  fi
  warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$file" 2>&1 > /dev/null)
  if [ -n "$warnings" ]; then
    echo "FAIL: $page renders with warnings:" >&2
    echo "$warnings" >&2
    failures=$((failures + 1))
  fi
done
installed=$(cd "$dir" && find . -name '*.gz' -printf '%f\n' | sed 's/\.gz$//' | sort)
built=$(printf '%s\n' "$@" | sort)
if [ "$installed" != "$built" ]; then
  echo "FAIL: installed pages ($installed) are not the built ones ($built)" >&2
  failures=$((failures + 1))
fi
[ $failures -eq 0 ]
