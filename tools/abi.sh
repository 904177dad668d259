#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The shared library's binary interface as a checked contract. The baseline,
# korvax/abi/libkorvax.abi, is what libabigail's abidw reads from the
# library's exported symbols and debug information, limited to the types of
# the installed headers.
#
#   tools/abi.sh check [BUILD]   compare the library built in BUILD (build-abi)
#                                with the baseline: fails on an incompatible
#                                change, or when the library's major version
#                                has moved and the baseline was not renewed
#   tools/abi.sh renew [BUILD]   write the baseline from the library built in
#                                BUILD: with an incompatible change, only
#                                after the library's major version has moved,
#                                or while that version is unreleased (its entry
#                                in korvax/CHANGES.md is headed "## X.Y.Z
#                                (unreleased)"), when its interface may still
#                                change
#
# Either builds the library first (RelWithDebInfo: abidw reads the debug
# information). The check is no part of ctest, so that interface work in
# progress is not blocked; CI runs it (tools/setup.sh abi).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-check}
build=${2:-$here/build-abi}
baseline=$here/korvax/abi/libkorvax.abi
case "$mode" in
  check | renew) ;;
  *) echo "usage: tools/abi.sh check|renew [BUILD]" >&2; exit 2 ;;
esac

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DSCRIVET_BUILD_EDITOR=OFF -DKORVAX_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" --target korvax > /dev/null

library=$(readlink -f "$build/korvax/libkorvax.so")
soname=$(objdump -p "$library" | awk '$1 == "SONAME" { print $2 }')
version=$(sed -n 's/^KORVAX_VERSION:INTERNAL=//p' "$build/CMakeCache.txt")
major=${soname##*.so.}

# The versions the packages give must be the library's: the CMake package's
# and the pkg-config module's major number is the SONAME's.
pc_version=$(sed -n 's/^Version: //p' "$build/korvax/korvax.pc")
cmake_version=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/korvax/korvax-config-version.cmake")
for v in "$version" "$pc_version" "$cmake_version"; do
  if [ "${v%%.*}" != "$major" ]; then
    echo "FAIL: version $v (library $version, pkg-config $pc_version, CMake $cmake_version)" \
         "does not match the SONAME $soname" >&2
    exit 1
  fi
done

# The interface as the headers declare it: the installed headers, which the
# build lists.
headers=()
while IFS= read -r header; do
  headers+=(--header-file "$here/korvax/$header")
done < "$build/korvax/public-headers.txt"
current=$(mktemp)
old=$(mktemp)
trap 'rm -f "$current" "$old"' EXIT
abidw "${headers[@]}" --drop-private-types --no-corpus-path --no-comp-dir-path \
  --no-show-locs --type-id-style hash --out-file "$current" "$library"

# Whether the version's entry in the change log (as of a commit, or now)
# says it is not released yet.
unreleased() {
  local text
  if [ -n "${2:-}" ]; then
    text=$(git -C "$here" show "$2:korvax/CHANGES.md" 2> /dev/null) || return 1
  else
    text=$(cat "$here/korvax/CHANGES.md")
  fi
  grep -qx "## $1 (unreleased)" <<< "$text"
}

baseline_soname() { sed -n "s/^<abi-corpus .*soname='\([^']*\)'.*/\1/p" "$1" | head -1; }

# 0 when new is compatible with old; the report goes to standard output.
compare() {
  local status=0
  abidiff --no-show-locs "$1" "$2" || status=$?
  # A bit field: 1 an error, 2 a wrong use, 4 a change, 8 an incompatible one.
  if [ $((status & 3)) -ne 0 ]; then
    echo "FAIL: abidiff could not compare (status $status)" >&2
    exit 1
  fi
  return $((status & 8))
}

how_to_renew="A change that breaks programs built against $soname needs the library's
next major version: raise KORVAX_VERSION in CMakeLists.txt (the SONAME, the
CMake package and the pkg-config module follow it), add an entry to
korvax/CHANGES.md, then renew the baseline with 'bash tools/abi.sh renew'
and commit it with the change."

if [ "$mode" = renew ]; then
  if [ -f "$baseline" ] && [ "$(baseline_soname "$baseline")" = "$soname" ] &&
     ! unreleased "$version" && ! compare "$baseline" "$current" > /dev/null; then
    echo "FAIL: the interface changed incompatibly, and the major version did not move." >&2
    echo "$how_to_renew" >&2
    exit 1
  fi
  mkdir -p "$(dirname "$baseline")"
  install -m 644 "$current" "$baseline"
  echo "Renewed $baseline for $soname ($version)."
  exit 0
fi

[ -f "$baseline" ] || { echo "FAIL: no baseline $baseline ('bash tools/abi.sh renew')" >&2; exit 1; }
recorded=$(baseline_soname "$baseline")
if [ "$recorded" != "$soname" ]; then
  echo "FAIL: the baseline is for $recorded, the library is $soname: renew the baseline" \
       "('bash tools/abi.sh renew') in the change that moves the version." >&2
  exit 1
fi

# The latest renewal itself kept the contract: over the baseline it replaced,
# an incompatible change came with a new SONAME (or with a version that was
# not released yet).
cd "$here"
if renewal=$(git log -n 1 --format=%H -- korvax/abi/libkorvax.abi 2> /dev/null) && [ -n "$renewal" ] &&
   ! unreleased "$version" "$renewal" &&
   git show "$renewal^:korvax/abi/libkorvax.abi" > "$old" 2> /dev/null &&
   [ "$(baseline_soname "$old")" = "$recorded" ] && ! compare "$old" "$baseline" > /dev/null; then
  echo "FAIL: commit $renewal renewed the baseline over an incompatible change" \
       "without a new major version." >&2
  echo "$how_to_renew" >&2
  exit 1
fi

if ! compare "$baseline" "$current"; then
  echo "FAIL: the binary interface of $soname changed incompatibly (above)." >&2
  echo "$how_to_renew" >&2
  exit 1
fi
echo "The binary interface of $soname ($version) keeps its baseline."
