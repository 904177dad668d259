#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# korvax-check --format sarif through the SARIF validator (npm's
# @microsoft/sarif-multitool, installed by npm ci in tests/checker/sarif)
# and against the SARIF 2.1.0 schema it ships (python3-jsonschema): the log
# of a strategy with every kind of diagnostic (suggestions, a loaded file's
# error, a file that cannot be opened, non-ASCII text before a column) draws
# no error and no warning, and the log in characters (--column-unit chars)
# passes the schema too; a log with a column from 0 is refused.
#
#   sarif_validate.sh KORVAX-CHECK
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tool=$here/sarif/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool
chmod u+x "$tool"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir sub
printf '(defrule (Food-amount > 5) => (chat-to-all "\303\251") (do-nothin))\n(load "sub\\\\part")\n(load "gone")\n' > main.per
printf '(defrule (true) => (trian 1))\n' > sub/part.per
"$1" --format sarif main.per > main.sarif
[ $? -eq 1 ] || { echo "FAIL: korvax-check did not report the errors" >&2; exit 1; }
"$1" --format sarif --column-unit chars main.per > chars.sarif
"$tool" validate main.sarif --output validation.sarif > /dev/null 2>&1 ||
  { echo "FAIL: the validator did not run" >&2; exit 1; }
python3 - validation.sarif main.sarif "$(dirname "$tool")/sarif-2.1.0.json" chars.sarif <<'PY'
import copy, json, sys
import jsonschema
results = json.load(open(sys.argv[1]))["runs"][0]["results"]
bad = [r for r in results if r.get("level", "warning") in ("error", "warning")]
for r in bad:
    print("FAIL:", r["ruleId"], r["message"].get("text") or r["message"].get("arguments"))
log = json.load(open(sys.argv[2]))
schema = json.load(open(sys.argv[3]))
validator = jsonschema.validators.validator_for(schema)(schema)
errors = [e.message for e in validator.iter_errors(log)]
errors += ["in characters: " + e.message for e in validator.iter_errors(json.load(open(sys.argv[4])))]
for e in errors:
    print("FAIL: the schema:", e)
broken = copy.deepcopy(log)
broken["runs"][0]["results"][0]["locations"][0]["physicalLocation"]["region"]["startColumn"] = 0
if validator.is_valid(broken):
    print("FAIL: the schema accepts a column from 0")
    errors.append("vacuous")
sys.exit(1 if bad or errors else 0)
PY
