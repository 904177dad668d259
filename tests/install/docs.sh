#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The programs of the documentation, built against the staged install with
# pkg-config and run: the complete program of docs/library.md (the one
# ```cpp block there) and the README's (the indented block that includes
# <korvax/korvax.h>). What they print is checked against what the staged
# korvax-check finds, and both report the errors of a wrong script.
#
#   docs.sh STAGE LIBDIR WORK CXX [FLAG...]   (run from the source tree)
set -uo pipefail

stage=$1 libdir=$2 work=$3 cxx=$4
shift 4
flags=("$@")
rm -rf "$work"
mkdir -p "$work"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

awk '/^```cpp$/ { on = 1; next } /^```$/ { on = 0 } on' docs/library.md > "$work/library.cpp"
awk '/^    #include <korvax\/korvax.h>$/ { on = 1 }
     on && /^$/ { blank = blank "\n"; next }
     on && /^    / { printf "%s", blank; blank = ""; print substr($0, 5); next }
     on { exit }' README.md > "$work/readme.cpp"
for program in library readme; do
  [ -s "$work/$program.cpp" ] || fail "no program found for $program"
done

export PKG_CONFIG_LIBDIR="$stage/$libdir/pkgconfig"
build() {
  "$cxx" -std=c++20 -Wall -Wextra -Wpedantic -Werror "${flags[@]}" "$work/$1.cpp" \
    $(pkg-config --cflags --libs korvax) -Wl,-rpath,"$(pkg-config --variable=libdir korvax)" \
    -o "$work/$1"
}

printf '(defrule (true) => (no-such-action))\n(defrule (no-such-fact) => (do-nothing))\n' \
  > "$work/wrong.per"

if build library; then
  "$work/library" examples/strategy.per > "$work/library.out"
  status=$?
  [ $status -eq 0 ] || fail "library.md: status $status on examples/strategy.per"
  [ "$(head -1 "$work/library.out")" = "strategy: Strategy (examples/strategy.per)" ] ||
    fail "library.md: the tree does not start at the strategy: $(head -1 "$work/library.out")"
  grep -q "^ *defrule command$" "$work/library.out" || fail "library.md: no rule in the tree"

  "$work/library" "$work/wrong.per" > "$work/wrong.out"
  status=$?
  [ $status -eq 1 ] || fail "library.md: status $status on a wrong script"
  errors=$(grep -c ": K0" "$work/wrong.out")
  [ "$errors" -eq 2 ] || fail "library.md: $errors errors listed, not 2: $(cat "$work/wrong.out")"
  for line in 1 2; do
    grep -q "^$work/wrong.per:$line:[0-9]*: K007 Unknown symbol: " "$work/wrong.out" ||
      fail "library.md: no unknown-symbol error on line $line: $(cat "$work/wrong.out")"
  done
else
  fail "library.md: the program does not build"
fi

if build readme; then
  "$work/readme" examples/strategy.per > "$work/readme.out" || fail "README: refused examples/strategy.per"
  files=$("$stage/bin/korvax-check" --seed 1 examples/strategy.per | sed -n 's/^  Files: //p')
  [ "$(cat "$work/readme.out")" = "$files files" ] ||
    fail "README: '$(cat "$work/readme.out")', korvax-check counts $files files"
  "$work/readme" "$work/wrong.per" 2> "$work/readme.err"
  status=$?
  [ $status -eq 1 ] || fail "README: status $status on a wrong script"
  grep -q "^$work/wrong.per(1): " "$work/readme.err" || fail "README: $(cat "$work/readme.err")"
else
  fail "README: the program does not build"
fi

[ $failures -eq 0 ] || exit 1
echo "The programs of docs/library.md and the README build and run against the staged install."
