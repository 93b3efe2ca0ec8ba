#!/usr/bin/env bash
# CTest: a golden replay checks to its expected line, twice over, and says
# nothing on standard error.
#   check.sh QUARROW REPLAY EXPECTED
set -u
quarrow=$1 replay=$2 expected=$3
first=$("$quarrow" --check-replay "$replay" 2>"${TMPDIR:-/tmp}/quarrow-replay-check.$$") || {
  echo "FAILED: --check-replay exited with $?: $(cat "${TMPDIR:-/tmp}/quarrow-replay-check.$$")"
  rm -f "${TMPDIR:-/tmp}/quarrow-replay-check.$$"
  exit 1
}
complaint=$(cat "${TMPDIR:-/tmp}/quarrow-replay-check.$$")
rm -f "${TMPDIR:-/tmp}/quarrow-replay-check.$$"
second=$("$quarrow" --check-replay "$replay" 2>/dev/null)
want=$(cat "$expected")
echo "checked:  $first"
[ "$first" = "$want" ] || { echo "FAILED: expected $want"; exit 1; }
[ "$second" = "$first" ] || { echo "FAILED: a second check gave $second"; exit 1; }
[ -z "$complaint" ] || { echo "FAILED: it also said: $complaint"; exit 1; }
echo "PASSED"
