#!/usr/bin/env bash
# Installs what is missing, configures, builds, then runs or tests.
#
#   tools/setup.sh run              build, then check the bundled example
#   tools/setup.sh test             build, then run every test
#   tools/setup.sh test --sanitize  the same in an ASan + UBSan build
#   tools/setup.sh fuzz [SECONDS]   every libFuzzer target for SECONDS (60),
#                                   side by side (tools/fuzz.sh)
#
# Harmless to run again: installed packages and existing builds are reused.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-test}
shift || true
case "$mode" in
  run|test|fuzz) ;;
  *) echo "unknown mode: $mode (run, test or fuzz)" >&2; exit 2 ;;
esac
sanitize=0
fuzz_seconds=60
for arg in "$@"; do
  case "$mode:$arg" in
    run:--sanitize|test:--sanitize) sanitize=1 ;;
    fuzz:*[!0-9]*|fuzz:) echo "fuzz: SECONDS must be a number: $arg" >&2; exit 2 ;;
    fuzz:*) fuzz_seconds=$arg ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

packages=(g++ cmake ninja-build flex bison re2c qt6-base-dev libgtest-dev libgmock-dev
          libcli11-dev libbenchmark-dev libx11-dev fonts-dejavu-core xvfb xauth python3
          nlohmann-json3-dev neovim libkf5syntaxhighlighting-tools)
# libFuzzer and the sanitizers' runtime come with clang.
[ "$mode" != fuzz ] || packages+=(clang libclang-rt-dev)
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

if [ "$mode" = fuzz ]; then
  FUZZ_PARALLEL=1 exec "$here/tools/fuzz.sh" "$fuzz_seconds"
fi

if [ $sanitize -eq 1 ]; then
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
    ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
    ;;
esac
