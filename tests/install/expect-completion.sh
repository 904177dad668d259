# SPDX-License-Identifier: MIT
# The completion tests' check, sourced after the completion script.
# expect "WHAT" "EXPECTED WORDS" WORD...: completing the last WORD with the
# function $complete for the program $command; a mismatch is counted in
# $failures.
failures=0
expect() {
  local what=$1 expected=$2
  shift 2
  COMP_WORDS=("$command" "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  "$complete"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
  expected=$(printf '%s\n' $expected | sort | xargs)
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $what: expected [$expected], got [$got]" >&2
    failures=$((failures + 1))
  fi
}

# The options --help lists under "Options:", one a line.
help_options() {
  awk '/^Options:/ { on = 1; next } on && /^  -/ { n = split($1, o, ","); for (i = 1; i <= n; i++) print o[i] }' <<< "$1"
}
