#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Packages the VS Code extension for one platform, with the korvax-lsp built
# for it, then checks the package: its file list, and that the bundled
# extension finds its own server without set-up.
#
#   vscode-package.sh TARGET SERVER OUT-DIR     (TARGET: linux-x64, win32-x64)
#
# Needs the extension's npm tools (npm ci in editors/vscode) and rsvg-convert.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
target=$1
server=$2
mkdir -p "$3"
out=$(cd "$3" && pwd)
ext=$here/editors/vscode
tools=$ext/node_modules/.bin
exe=korvax-lsp
[[ $target == win32-* ]] && exe=korvax-lsp.exe

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp -r "$ext/package.json" "$ext/extension.js" "$ext/language-configuration.json" \
      "$ext/syntaxes" "$ext/snippets" "$ext/.vscodeignore" "$ext/README.md" \
      "$ext/CHANGELOG.md" "$ext/LICENSE" "$stage/"
ln -s "$ext/node_modules" "$stage/node_modules"
rsvg-convert -w 128 -h 128 "$here/scrivet/data/scrivet.svg" -o "$stage/icon.png"
mkdir "$stage/server"
cp "$server" "$stage/server/$exe"
chmod 755 "$stage/server/$exe"
(cd "$stage" && "$tools/esbuild" extension.js --bundle --outfile=dist/extension.js \
   --external:vscode --format=cjs --platform=node --target=node18 --minify --log-level=warning)
version=$(node -p "require('$stage/package.json').version")
mkdir -p "$out"
vsix=$out/korvax-per-$target-$version.vsix
(cd "$stage" && "$tools/vsce" package --target "$target" --no-dependencies --out "$vsix" > /dev/null)

# The package's files, exactly.
check=$(mktemp -d)
trap 'rm -rf "$stage" "$check"' EXIT
unzip -q "$vsix" -d "$check"
expected="[Content_Types].xml
extension.vsixmanifest
extension/changelog.md
extension/LICENSE.txt
extension/dist/extension.js
extension/icon.png
extension/language-configuration.json
extension/package.json
extension/readme.md
extension/server/$exe
extension/snippets/per.json
extension/syntaxes/per.tmLanguage.json"
got=$(cd "$check" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$got" != "$(LC_ALL=C sort <<< "$expected")" ]; then
  echo "FAIL: $vsix holds:" >&2
  echo "$got" >&2
  exit 1
fi
grep -q "TargetPlatform=\"$target\"" "$check/extension.vsixmanifest" ||
  { echo "FAIL: $vsix is not for $target" >&2; exit 1; }
cmp -s "$server" "$check/extension/server/$exe" || { echo "FAIL: the bundled server differs" >&2; exit 1; }

# The bundle with a stand-in for VS Code's module: with the setting empty it
# starts the server it carries (for this system's platform), a setting wins.
mkdir -p "$check/stub/node_modules/vscode"
cat > "$check/stub/node_modules/vscode/index.js" <<'JS'
// Every other name the language client takes from the module at load time
// is a class of its own.
let setting = '';
const known = {
  workspace: { getConfiguration: () => ({ get: () => setting }) },
  setSetting: (value) => { setting = value; },
};
module.exports = new Proxy(known, { get: (t, name) => (name in t ? t[name] : (t[name] = class {})) });
JS
NODE_PATH=$check/stub/node_modules node --stack-trace-limit=3 -e "
  const ext = require('$check/extension/dist/extension.js');
  const vscode = require('vscode');
  const context = { extensionPath: '$check/extension' };
  const own = require('path').join('$check/extension', 'server',
                                   process.platform === 'win32' ? 'korvax-lsp.exe' : 'korvax-lsp');
  const want = require('fs').existsSync(own) ? own : 'korvax-lsp';
  if (ext.serverCommand(context) !== want) throw new Error('server: ' + ext.serverCommand(context));
  vscode.setSetting('/opt/other/korvax-lsp');
  if (ext.serverCommand(context) !== '/opt/other/korvax-lsp') throw new Error('the setting is not used');
  if (typeof ext.activate !== 'function') throw new Error('no activate');
"
echo "$vsix"
