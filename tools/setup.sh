#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, configures, builds, then runs or tests.
#
#   tools/setup.sh run              build, then check the bundled example
#   tools/setup.sh test             build, then run every test
#   tools/setup.sh test --sanitize  the same in an ASan + UBSan build
#   tools/setup.sh test --tsan      the tests of the library's threads (the
#                                   language service's worker beside analysis
#                                   runs and requests, and the editor's Analyze
#                                   runs and colouring, driven without Qt) in a
#                                   ThreadSanitizer build of the library and its
#                                   tools (build-tsan/)
#   tools/setup.sh package          build the Debian package (build-package/), then
#                                   check it: contents, unpacked run, lintian
#   tools/setup.sh windows          cross-build the library and the tools for
#                                   64-bit Windows with MinGW-w64 (build-windows/),
#                                   run them under Wine, make the zip and the
#                                   win32-x64 VS Code package (build-windows/dist/)
#   tools/setup.sh fuzz [SECONDS]   every libFuzzer target for SECONDS (60), side
#                                   by side, in its sanitizer build (build-fuzz/)
#   tools/setup.sh abi              build the library (build-abi/) and compare its
#                                   binary interface with korvax/abi/ (tools/abi.sh)
#
# Harmless to run again: installed packages and existing builds are reused.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-test}
shift || true
case "$mode" in
  run | test | package | windows | fuzz | abi) ;;
  *) echo "unknown mode: $mode (run, test, package, windows, fuzz or abi)" >&2; exit 2 ;;
esac
sanitize=0
tsan=0
fuzz_seconds=60
for arg in "$@"; do
  case "$mode:$arg" in
    fuzz:*[!0-9]* | fuzz:) echo "fuzz: SECONDS must be a number: $arg" >&2; exit 2 ;;
    fuzz:*) fuzz_seconds=$arg ;;
    *:--sanitize) sanitize=1 ;;
    test:--tsan) tsan=1 ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

packages=(g++ cmake ninja-build flex bison re2c qt6-base-dev libgtest-dev libgmock-dev
          libcli11-dev libbenchmark-dev libx11-dev fonts-dejavu-core xvfb xauth python3
          nlohmann-json3-dev neovim libkf5syntaxhighlighting-tools
          libqscintilla2-qt6-dev poppler-utils)
# Installing: the manual pages are written by help2man, the icons drawn by
# rsvg-convert; the tests of the installed tree validate what they install,
# and the package and Windows modes bring their own tools.
packages+=(help2man librsvg2-bin nodejs)
# The VS Code extension's tools come from npm (bundled with some builds of
# Node.js, a package of its own in Debian's).
command -v npm > /dev/null || packages+=(npm)
case "$mode" in
  test) packages+=(pkg-config man-db pre-commit git python3-jsonschema fonts-dejavu-extra fonts-urw-base35 fonts-droid-fallback kate) ;;
  package) packages+=(dpkg-dev lintian desktop-file-utils appstream shared-mime-info file) ;;
  windows) packages+=(g++-mingw-w64-x86-64-posix wine64 wine zip unzip) ;;
  fuzz) packages+=(clang libclang-rt-dev) ;;
  abi) packages+=(abigail-tools binutils) ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

# The VS Code extension's tools (esbuild, vsce, vscode-tmgrammar-test), as
# its package-lock.json pins them.
if [ "$mode" = test ] || [ "$mode" = package ] || [ "$mode" = windows ]; then
  if [ ! -x "$here/editors/vscode/node_modules/.bin/vsce" ]; then
    (cd "$here/editors/vscode" && npm ci --no-audit --no-fund)
  fi
  # The SARIF validator the checker's tests run.
  if [ "$mode" = test ] && [ ! -d "$here/tests/checker/sarif/node_modules" ]; then
    (cd "$here/tests/checker/sarif" && npm ci --no-audit --no-fund)
  fi
fi

if [ "$mode" = fuzz ]; then
  FUZZ_PARALLEL=1 exec "$here/tools/fuzz.sh" "$fuzz_seconds"
fi
if [ "$mode" = abi ]; then
  exec bash "$here/tools/abi.sh" check
fi

if [ "$mode" = package ]; then
  # Debian's compiler and linker flags (hardening included) and its prefix;
  # nothing is built that the package does not hold.
  eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
  export CXXFLAGS="$CPPFLAGS $CXXFLAGS" CFLAGS="$CPPFLAGS $CFLAGS"
  build="$here/build-package"
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr
         -DBUILD_TESTING=OFF -DKORVAX_BUILD_BENCH=OFF)
elif [ "$mode" = windows ]; then
  build="$here/build-windows"
  flags=(-DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release
         -DSCRIVET_BUILD_EDITOR=OFF -DBUILD_TESTING=OFF -DKORVAX_BUILD_BENCH=OFF)
elif [ $tsan -eq 1 ]; then
  # The editor is left out: Qt's own locks are not seen by the sanitizer.
  build="$here/build-tsan"
  flags=(-DKORVAX_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIVET_BUILD_EDITOR=OFF)
elif [ $sanitize -eq 1 ]; then
  build="$here/build-sanitize"
  flags=(-DKORVAX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
else
  build="$here/build"
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
# Benchmarks are built on request only, never for a test run.
flags+=(-DKORVAX_BUILD_BENCH=OFF)
cmake -S "$here" -B "$build" -G Ninja "${flags[@]}"
cmake --build "$build" --parallel

case "$mode" in
  run)
    exec "$here/tools/run-example.sh" "$build"
    ;;
  test)
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
    # In the sanitizer build every report (a leak included) ends the test
    # program with a failure, and with it the run.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:abort_on_error=0:check_initialization_order=1:strict_init_order=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    if [ $tsan -eq 1 ]; then
      # Any report fails the test that made it.
      export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
      ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" -R '^ServiceTest\.'
    else
      ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
    fi
    ;;
  package)
    (cd "$build" && cpack -G DEB)
    exec bash "$here/tests/package/check.sh" "$build"
    ;;
  windows)
    exec bash "$here/tools/windows-check.sh" "$build"
    ;;
esac
