#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Debian package that tools/setup.sh package built in BUILD: its
# control fields, its file list against contents.txt, the unpacked checker at
# work, the VS Code package's server, the desktop files as the desktop's own
# tools read them, and lintian.
#
#   tests/package/check.sh BUILD
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: check.sh BUILD}" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
library_version=$(sed -n 's/^KORVAX_VERSION:INTERNAL=//p' "$build/CMakeCache.txt")
soname=libkorvax.so.${library_version%%.*}
deb="$build/scrivet_${version}_amd64.deb"
app_id=com.vantrell.Scrivet
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

[ -f "$deb" ] || { echo "FAIL: no package $deb" >&2; exit 1; }
echo "Checking $deb"

# Control fields: the dependencies come from the shared libraries the
# programs use, the package's own library is not one of them.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = scrivet ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
for lib in libc6 libstdc++6 libqt6widgets6; do
  [[ ", $depends," == *", $lib ("* ]] || fail "Depends lacks $lib: $depends"
done
[[ $depends != *korvax* && $depends != *scrivet* ]] || fail "Depends on itself: $depends"
[ "$(field Description | wc -l)" -gt 3 ] || fail "no extended description"
dpkg-deb --control "$deb" "$work/control"
grep -qx 'activate-noawait ldconfig' "$work/control/triggers" || fail "no ldconfig trigger"
grep -qx "libkorvax ${library_version%%.*} scrivet (>= $version)" "$work/control/shlibs" || fail "shlibs: $(cat "$work/control/shlibs")"

# Contents: every file and link with its mode (and target), owned by root;
# directories readable by all.
dpkg-deb --contents "$deb" > "$work/listing"
awk '$1 !~ /^d/ { line = $1 " " $6; if (NF > 6) line = line " " $7 " " $8; print line }' \
  "$work/listing" > "$work/contents"
diff -u "$here/contents.txt" "$work/contents" || fail "file list differs from tests/package/contents.txt"
awk '$2 != "root/root" || ($1 ~ /^d/ && $1 != "drwxr-xr-x")' "$work/listing" > "$work/odd"
[ ! -s "$work/odd" ] || fail "entries with odd owners or modes: $(cat "$work/odd")"

# The unpacked checker runs on its own library, as the build's does.
root="$work/root"
dpkg-deb --extract "$deb" "$root"
libdir="$root/usr/lib/x86_64-linux-gnu"
unpacked() { LD_LIBRARY_PATH="$libdir" "$root/usr/bin/korvax-check" "$@"; }
libraries=$(LD_LIBRARY_PATH="$libdir" ldd "$root/usr/bin/korvax-check")
grep -q "$soname => $libdir/" <<< "$libraries" ||
  fail "the unpacked korvax-check does not load the unpacked library"
cd "$source_dir"
if unpacked --seed 1 examples/strategy.per > "$work/unpacked.out"; then
  "$build/tools/korvax-check/korvax-check" --seed 1 examples/strategy.per > "$work/built.out"
  diff -u "$work/built.out" "$work/unpacked.out" || fail "the unpacked korvax-check reports otherwise"
else
  fail "the unpacked korvax-check refused examples/strategy.per"
fi
printf '(defrule (true) => (no-such-action))\n' > "$work/wrong.per"
status=0
unpacked "$work/wrong.per" 2> "$work/wrong.err" || status=$?
[ $status -eq 1 ] && grep -q "^$work/wrong.per(1): " "$work/wrong.err" ||
  fail "the unpacked korvax-check on a wrong script: status $status, $(cat "$work/wrong.err")"
cd - > /dev/null

# The linux-x64 VS Code package carries a korvax-lsp that runs on the
# package's library and answers as the installed one does.
vsix=$(ls "$root"/usr/share/scrivet/editors/vscode/korvax-per-linux-x64-*.vsix 2> /dev/null | head -1)
if [ -n "$vsix" ]; then
  unzip -q "$vsix" -d "$work/vsix"
  grep -q 'TargetPlatform="linux-x64"' "$work/vsix/extension.vsixmanifest" || fail "$vsix is not for linux-x64"
  bundled=$(LD_LIBRARY_PATH="$libdir" "$work/vsix/extension/server/korvax-lsp" --version 2>&1) ||
    fail "the server in $vsix does not run: $bundled"
  [ "$bundled" = "$(LD_LIBRARY_PATH="$libdir" "$root/usr/bin/korvax-lsp" --version)" ] ||
    fail "the server in $vsix is not the installed one: $bundled"
else
  fail "no linux-x64 VS Code package under /usr/share/scrivet/editors/vscode"
fi

# Desktop integration, read by the desktop's own tools.
share="$root/usr/share"
desktop="$share/applications/$app_id.desktop"
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" ||
  fail "appstreamcli validate found errors"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$app_id" ] || fail "the entry's Icon is not $app_id"
for size in 16 22 24 32 48 64 128 256; do
  grep -q "PNG image data, $size x $size," <<< "$(file "$share/icons/hicolor/${size}x$size/apps/$app_id.png")" ||
    fail "no $size x $size icon"
done
mime_type=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$desktop")
update-mime-database "$share/mime" 2> "$work/mime.err" || fail "update-mime-database: $(cat "$work/mime.err")"
grep -qx "50:$mime_type:\*.per" "$share/mime/globs2" || fail "*.per is not of type $mime_type"
grep -q "<mediatype>$mime_type</mediatype>" "$share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo does not name $mime_type"

# lintian: no error, and no warning but the accepted ones.
lintian --tag-display-limit 0 "$deb" > "$work/lintian" 2>&1 || true
cat "$work/lintian"
accepted=$(grep -v -e '^#' -e '^$' "$here/lintian-warnings.txt")
while read -r severity _ tag _; do
  case $severity in
    E:) fail "lintian error $tag" ;;
    W:) grep -qx "$tag" <<< "$accepted" || fail "lintian warning $tag (not in lintian-warnings.txt)" ;;
  esac
done < "$work/lintian"

if [ $failures -gt 0 ]; then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "Package checks passed: $deb"
