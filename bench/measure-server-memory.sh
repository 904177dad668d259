#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Peak memory of korvax-lsp beside korvax-check on the language service's
# benchmark script (1 MB, one file): the server opens the script, analyses
# it, answers one request and shuts down; or analyses it, takes an edit of
# the whole text (one blank more), analyses that and shuts down.
#
#   bench/measure-server-memory.sh [BUILD_DIR]     (default: build)
#   SCRIPT_MB=10 bench/measure-server-memory.sh BUILD_DIR   (a larger script)
#
# Needs the benchmarks built, python3 and /usr/bin/time.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}
bench="$build/bench/service_bench"
checker="$build/tools/korvax-check/korvax-check"
server="$build/tools/korvax-lsp/korvax-lsp"
for tool in "$bench" "$checker" "$server" /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/korvax-server-memory-XXXXXX")
trap 'rm -rf "$dir"' EXIT
script="$dir/strategy.per"
"$bench" --write-script "$script" "${SCRIPT_MB:-1}"

peak() { # command... -> peak resident set in MB
  /usr/bin/time -f %M -o "$dir/peak" "$@" >/dev/null
  awk '{ printf "%.1f", $1 * 1024 / 1e6 }' "$dir/peak"
}

# The client's messages: initialize, open the script, the request (if any),
# shutdown (which waits for the analysis), exit. The script has CR LF line
# ends on some lines; the text is sent with LF line ends only, as Python
# reads it, unless the second argument is "as-is": then with the file's
# line ends, as a client sends a CR LF file.
session() { # method [as-is] -> framed messages on standard output
  python3 - "$script" "$1" "${2:-}" <<'EOF'
import json, sys, time
path, method, as_is = sys.argv[1], sys.argv[2], sys.argv[3] == "as-is"
uri = "file://" + path
text = open(path, "rb").read().decode("latin-1") if as_is else open(path, encoding="latin-1").read()
doc = {"uri": uri}
messages = [
    {"id": 1, "method": "initialize", "params": {"capabilities": {}}},
    {"method": "initialized", "params": {}},
    {"method": "textDocument/didOpen",
     "params": {"textDocument": {"uri": uri, "languageId": "per", "version": 1, "text": text}}},
]
if method == "textDocument/hover":
    messages.append({"id": 2, "method": method,
                     "params": {"textDocument": doc, "position": {"line": 5, "character": 3}}})
elif method == "edit":
    # After the first analysis, so that the second one follows it.
    messages.append("wait")
    messages.append({"method": "textDocument/didChange",
                     "params": {"textDocument": {"uri": uri, "version": 2},
                                "contentChanges": [{"text": text + " "}]}})
elif method != "none":
    messages.append({"id": 2, "method": method, "params": {"textDocument": doc}})
messages += [{"id": 3, "method": "shutdown"}, {"method": "exit"}]
out = sys.stdout.buffer
for m in messages:
    if m == "wait":
        out.flush()
        time.sleep(3)
        continue
    body = json.dumps(dict(jsonrpc="2.0", **m)).encode()
    out.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
EOF
}

bytes=$(stat -c %s "$script")
printf 'script: %.2f MB\n' "$(echo "$bytes" | awk '{ print $1 / 1e6 }')"
printf 'korvax-check: %s MB\n' "$(peak "$checker" --seed 1 "$script")"
for ends in lf as-is; do
  for method in none textDocument/hover textDocument/documentSymbol textDocument/semanticTokens/full; do
    session "$method" "$ends" >"$dir/in"
    label=${method#textDocument/}
    [[ $ends == as-is ]] && label+=", the text with its CR LF line ends"
    printf 'korvax-lsp, %s: %s MB\n' "$label" "$(peak "$server" <"$dir/in")"
  done
done
printf 'korvax-lsp, an edit analysed after the first analysis: %s MB\n' "$(session edit | peak "$server")"

