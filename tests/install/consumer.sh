#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds tests/install/consumer against the staged install, through its
# CMake package and through pkg-config, each in C++20 and in C++23, and runs
# every build: they must load the staged library and report what the staged
# korvax-check reports. Then the headers' promises to a program: a clear
# error in C++17, and token codes that meet no generated parser's own.
#
#   consumer.sh STAGE LIBDIR WORK CXX [FLAG...]   (run from the source tree)
set -uo pipefail

stage=$1 libdir=$2 work=$3 cxx=$4
shift 4
flags=("$@")
consumer_source=$PWD/tests/install/consumer
rm -rf "$work"
mkdir -p "$work"

# The staged library's SONAME, and its major version.
soname=$(objdump -p "$stage/$libdir/libkorvax.so" | awk '$1 == "SONAME" { print $2 }')
major=${soname##*.so.}

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The installed package files name nothing of the trees they were made in.
if grep -rIl -e "$PWD" "$stage/$libdir/cmake" "$stage/$libdir/pkgconfig"; then
  fail "installed package files point into the source or build tree"
fi

# What the staged checker reports, as the consumer words it.
"$stage/bin/korvax-check" --seed 1 examples/strategy.per |
  sed -n 's/^  \(Files\|Constants\): /\1: /p' > "$work/expected.out"
printf '(defrule (true) => (no-such-action))\n' > "$work/wrong.per"
"$stage/bin/korvax-check" "$work/wrong.per" 2> "$work/expected.err"

check_consumer() {
  local how=$1 program=$2
  local libraries
  libraries=$(ldd "$program")
  if ! grep -q "$soname => $stage/$libdir/" <<< "$libraries"; then
    fail "$how: the consumer does not load the staged library: $(grep korvax <<< "$libraries")"
  fi
  if ! "$program" 1 examples/strategy.per > "$work/$how.out"; then
    fail "$how: the consumer refused examples/strategy.per"
  fi
  diff -u "$work/expected.out" "$work/$how.out" || fail "$how: the consumer's results differ"
  "$program" 1 "$work/wrong.per" 2> "$work/$how.err"
  local status=$?
  [ $status -eq 1 ] || fail "$how: status $status on a wrong script"
  diff -u "$work/expected.err" "$work/$how.err" || fail "$how: the consumer's message differs"
}

# With the CMake package.
for standard in 20 23; do
  build=$work/cmake-$standard
  if cmake -S "$consumer_source" -B "$build" -DCMAKE_PREFIX_PATH="$stage" -DKORVAX_MAJOR="$major" \
        -DCMAKE_CXX_STANDARD=$standard -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="${flags[*]}" \
        > "$build.log" 2>&1 &&
     cmake --build "$build" >> "$build.log" 2>&1; then
    found=$(sed -n 's/^korvax_DIR:PATH=//p' "$build/CMakeCache.txt")
    [ "$found" = "$stage/$libdir/cmake/korvax" ] || fail "cmake: found the package in $found"
    check_consumer cmake-$standard "$build/consumer"
  else
    cat "$build.log" >&2
    fail "cmake, C++$standard: the consumer does not build"
  fi
done

# With pkg-config, which sees the staged module alone. Its flags leave the
# language mode to the program.
export PKG_CONFIG_LIBDIR="$stage/$libdir/pkgconfig"
if pc_flags=$(pkg-config --cflags --libs korvax) &&
   pc_libdir=$(pkg-config --variable=libdir korvax); then
  for standard in 20 23; do
    if "$cxx" -std=c++$standard -DCONSUMER_STANDARD=$standard "${flags[@]}" \
         "$consumer_source/main.cpp" $pc_flags -Wl,-rpath,"$pc_libdir" \
         -o "$work/pkg-config-consumer-$standard"; then
      check_consumer pkg-config-$standard "$work/pkg-config-consumer-$standard"
    else
      fail "pkg-config, C++$standard: the consumer does not build"
    fi
  done

  # An older language mode stops at once, saying why.
  if "$cxx" -std=c++17 -fsyntax-only "$consumer_source/main.cpp" $(pkg-config --cflags korvax) \
       2> "$work/cxx17.err"; then
    fail "C++17: the headers compiled"
  elif ! grep -q "korvax needs C++20" "$work/cxx17.err"; then
    fail "C++17: no clear error: $(head -3 "$work/cxx17.err")"
  fi

  # A program's own generated parser with the same token names.
  if ! { bison -d -o "$work/tokens.c" "$consumer_source/tokens.y" &&
         "$cxx" -std=c++20 -fsyntax-only -I"$work" "$consumer_source/tokens.cpp" \
           $(pkg-config --cflags korvax); } 2> "$work/tokens.err"; then
    cat "$work/tokens.err" >&2
    fail "the library's token codes clash with a program's own parser"
  fi
else
  fail "pkg-config: no module korvax"
fi

[ $failures -eq 0 ] || exit 1
echo "The consumer builds and runs against the staged install with both packages, in C++20 and C++23."
