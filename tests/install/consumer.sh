#!/usr/bin/env bash
# Builds tests/install/consumer against the staged install, once through its
# CMake package and once through pkg-config, and runs both builds: they must
# load the staged library and report what the staged korvax-check reports.
#
#   consumer.sh STAGE LIBDIR WORK CXX [FLAG...]   (run from the source tree)
set -uo pipefail

stage=$1 libdir=$2 work=$3 cxx=$4
shift 4
flags=("$@")
consumer_source=$PWD/tests/install/consumer
rm -rf "$work"
mkdir -p "$work"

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
  if ! grep -q "libkorvax.so.1 => $stage/$libdir/" <<< "$libraries"; then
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
if cmake -S "$consumer_source" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$stage" \
      -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="${flags[*]}" > "$work/cmake.log" 2>&1 &&
   cmake --build "$work/cmake" >> "$work/cmake.log" 2>&1; then
  found=$(sed -n 's/^korvax_DIR:PATH=//p' "$work/cmake/CMakeCache.txt")
  [ "$found" = "$stage/$libdir/cmake/korvax" ] || fail "cmake: found the package in $found"
  check_consumer cmake "$work/cmake/consumer"
else
  cat "$work/cmake.log" >&2
  fail "cmake: the consumer does not build"
fi

# With pkg-config, which sees the staged module alone.
export PKG_CONFIG_LIBDIR="$stage/$libdir/pkgconfig"
if pc_flags=$(pkg-config --cflags --libs korvax) &&
   pc_libdir=$(pkg-config --variable=libdir korvax) &&
   "$cxx" "${flags[@]}" "$consumer_source/main.cpp" $pc_flags -Wl,-rpath,"$pc_libdir" \
     -o "$work/pkg-config-consumer"; then
  check_consumer pkg-config "$work/pkg-config-consumer"
else
  fail "pkg-config: the consumer does not build"
fi

[ $failures -eq 0 ] || exit 1
echo "The consumer builds and runs against the staged install with both packages."
