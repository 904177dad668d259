#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Kate itself (on Qt's offscreen platform, in a home folder of its own) with
# the set-up docs/editors.md gives: our definition in the user's syntax
# folder and korvax-lsp in the LSP client's user server settings.
#  1. Opening a .per file, Kate asks before it starts the server and starts
#     nothing meanwhile; left unanswered (Kate closed), the command line is
#     kept among the blocked servers, by its full path.
#  2. With that command line allowed, Kate chooses our definition for the
#     file by itself, starts korvax-lsp without asking, opens the document as
#     "per" and shows the server's diagnostics.
# The server runs behind a wrapper that keeps what went in and out.
#
#   kate_lsp_test.sh KORVAX-LSP SOURCE_DIR
set -uo pipefail
server=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
src=$2
work=$(mktemp -d)
kate_pid=
cleanup() {
  [ -n "$kate_pid" ] && kill "$kate_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
home=$work/home
mkdir -p "$home/.config/kate/lspclient" "$home/.local/share/org.kde.syntax-highlighting/syntax" \
         "$work/bin" "$work/runtime" "$work/scripts"
chmod 700 "$work/runtime"
cp "$src/editors/kate/korvax-per.xml" "$home/.local/share/org.kde.syntax-highlighting/syntax/"
echo '{ "servers": { "per": { "command": ["korvax-lsp"], "highlightingModeRegex": "^Strategy Script$" } } }' \
  > "$home/.config/kate/lspclient/settings.json"
wrapper=$work/bin/korvax-lsp
cat > "$wrapper" <<SH
#!/bin/sh
echo started >> "$work/started"
tee "$work/in.json" | "$server" "\$@" | tee "$work/out.json"
SH
chmod +x "$wrapper"
printf '(defrule (true) => (oops))\n' > "$work/scripts/a.per"

# Runs Kate on the script until the condition holds or SECONDS pass, then
# closes it as a session's end does.
run_kate() {
  local seconds=$1 condition=$2
  (cd "$work/scripts" &&
     HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
     XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$work/runtime PATH=$work/bin:$PATH \
     QT_QPA_PLATFORM=offscreen exec kate -n a.per > "$work/kate.log" 2>&1) &
  kate_pid=$!
  for ((i = 0; i < seconds * 10; ++i)); do
    eval "$condition" && break
    sleep 0.1
  done
  kill -TERM "$kate_pid" 2> /dev/null
  wait "$kate_pid" 2> /dev/null
  kate_pid=
}
lspclient() { sed -n '/^\[lspclient\]/,/^\[/p' "$home/.config/katerc"; }

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

run_kate 5 false
[ ! -e "$work/started" ] || fail "Kate started the server without asking"
lspclient | grep -qx "BlockedServerCommandLines=$wrapper" ||
  fail "the unanswered question did not keep $wrapper as blocked: $(lspclient)"

sed -i -e '/^AllowedServerCommandLines=/d' -e '/^BlockedServerCommandLines=/d' "$home/.config/katerc"
sed -i "/^\[lspclient\]/a AllowedServerCommandLines=$wrapper" "$home/.config/katerc"
run_kate 30 'grep -q "Unknown symbol" "$work/out.json" 2> /dev/null'
[ -e "$work/started" ] || fail "Kate did not start the allowed server: $(cat "$work/kate.log")"
grep -q '"languageId" *: *"per"' "$work/in.json" 2> /dev/null ||
  fail "Kate did not open the script as per (our definition not chosen?)"
grep -q "publishDiagnostics.*Unknown symbol: 'oops'" "$work/out.json" 2> /dev/null ||
  fail "the server's diagnostics did not reach Kate"
exit $((failures > 0))
