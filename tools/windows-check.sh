#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# After the MinGW-w64 build: the Windows programs with the runtime they need
# and the docs in one zip, the VS Code package for win32-x64 with its
# korvax-lsp.exe, and the programs run under Wine: the example strategy, a
# wrong script's exact message, a load through '\', an LSP exchange.
#
#   windows-check.sh BUILD-DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "$1" && pwd)
version=$(sed -n 's/^project(scrivet VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The programs, the library and the compiler's runtime, side by side.
dist=$build/dist/korvax-$version-windows-x64
rm -rf "$dist" && mkdir -p "$dist/docs"
find "$build" -path "$build/dist" -prune -o \( -name 'korvax-*.exe' -o -name 'libkorvax*.dll' \) -print |
  xargs -r cp -t "$dist"
for dll in libstdc++-6.dll libgcc_s_seh-1.dll; do
  cp "/usr/lib/gcc/x86_64-w64-mingw32/12-posix/$dll" "$dist/"
done
cp /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$dist/"
cp "$here"/docs/*.md "$here"/docs/*.json "$dist/docs/"
cp -r "$here/LICENSE" "$here/LICENSES" "$dist/"
for exe in korvax-check.exe korvax-lsp.exe korvax-format.exe; do
  [ -f "$dist/$exe" ] || fail "$exe was not built"
done
zip=$build/dist/korvax-$version-windows-x64.zip
rm -f "$zip"
(cd "$build/dist" && zip -qr "$zip" "$(basename "$dist")") || fail "the zip was not made"

bash "$here/tools/vscode-package.sh" win32-x64 "$dist/korvax-lsp.exe" "$build/dist" > /dev/null ||
  fail "the win32-x64 VS Code package"

if ! command -v wine > /dev/null; then
  echo "wine is not installed: the Windows programs were built, not run" >&2
  [ $failures -eq 0 ]
  exit
fi
export WINEDEBUG=-all WINEPREFIX=$build/wine
wine wineboot --init > /dev/null 2>&1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here"/examples/*.per "$work/"
mkdir "$work/sub"
printf '(defrule (true) => (trian 1))\n' > "$work/wrong.per"
printf '(load "sub\\\\part")\n' > "$work/loads.per"
printf '(defrule (true) => (do-nothing))\n' > "$work/sub/part.per"
check() { (cd "$work" && wine "$dist/korvax-check.exe" "$@" 2> "$work/err" | tr -d '\r' > "$work/out"); }

check --seed 1 strategy.per
status=$?
[ $status -eq 0 ] || fail "the example strategy: status $status: $(cat "$work/err")"
grep -q '^Top-level file: strategy.per$' "$work/out" || fail "the example's summary: $(head -3 "$work/out")"
check wrong.per
status=$?
[ $status -eq 1 ] || fail "a wrong script: status $status"
[ "$(tr -d '\r' < "$work/err")" = "wrong.per(1): Unknown symbol: 'trian'." ] ||
  fail "a wrong script's message: $(cat "$work/err")"
check loads.per
status=$?
[ $status -eq 0 ] || fail "a load through '\\': status $status: $(cat "$work/err")"

frame() { printf 'Content-Length: %d\r\n\r\n%s' "${#1}" "$1"; }
{
  frame '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}'
  frame '{"jsonrpc":"2.0","method":"initialized","params":{}}'
  frame '{"jsonrpc":"2.0","id":2,"method":"shutdown"}'
  frame '{"jsonrpc":"2.0","method":"exit"}'
} > "$work/lsp-in"
wine "$dist/korvax-lsp.exe" < "$work/lsp-in" > "$work/lsp-out" 2> "$work/err"
status=$?
[ $status -eq 0 ] || fail "the LSP exchange: status $status: $(cat "$work/err")"
grep -q '"serverInfo":{"name":"korvax-lsp"' "$work/lsp-out" || fail "no initialize answer: $(cat "$work/lsp-out")"
grep -q '"id":2,"result":null' "$work/lsp-out" || fail "no shutdown answer: $(cat "$work/lsp-out")"

[ $failures -eq 0 ] && echo "Windows programs checked under Wine; $zip"
[ $failures -eq 0 ]
