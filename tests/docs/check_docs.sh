#!/usr/bin/env bash
# The API reference builds without one warning: every public class, function and member is
# documented and every doc comment is well formed. Fails listing the warnings and their count.
#
#   check_docs.sh DOXYFILE      runs doxygen on the configured Doxyfile, writing into a scratch folder
#   check_docs.sh --self-test   proves on a planted header that an undocumented member fails
# DOXYGEN names another doxygen program.
set -uo pipefail
doxygen=${DOXYGEN:-doxygen}

# check DOXYFILE [DIR]: runs from DIR (default: here); the status is 0 when nothing warned.
check() {
  local doxyfile=$1 dir=${2:-.} scratch warnings count status
  command -v "$doxygen" >/dev/null || { echo "error: $doxygen is not installed (Debian's doxygen)" >&2; return 1; }
  scratch=$(mktemp -d)
  # The same settings with the output and the warnings in the scratch folder, so that the
  # check never races a docs build writing the build tree's reference.
  (cd "$dir" && { cat "$doxyfile"; echo "OUTPUT_DIRECTORY = $scratch"; echo "WARN_LOGFILE = $scratch/warnings"; } |
    "$doxygen" - >"$scratch/output" 2>&1)
  status=$?
  warnings=$(cat "$scratch/warnings" 2>/dev/null)
  count=$(grep -c ': warning: \|: error: ' <<<"$warnings")
  rm -rf "$scratch"
  if [ $status -ne 0 ] || [ -n "$warnings" ]; then
    [ -n "$warnings" ] && echo "$warnings" >&2
    echo "FAIL: doxygen ended with status $status and $count warnings" >&2
    return 1
  fi
  echo "ok: the API reference builds with no warning"
}

self_test() {
  local output
  planted=$(mktemp -d)
  trap 'rm -rf "$planted"' EXIT
  cat >"$planted/Doxyfile" <<DOXYFILE
INPUT = documented.h
EXTRACT_ALL = NO
WARN_IF_UNDOCUMENTED = YES
WARN_AS_ERROR = FAIL_ON_WARNINGS
GENERATE_LATEX = NO
HAVE_DOT = NO
QUIET = YES
DOXYFILE
  printf '/// @file\n/// Adds.\n\n/// The sum of a and b.\nint Sum(int a, int b);\n' >"$planted/documented.h"
  check "$planted/Doxyfile" "$planted" >/dev/null ||
    { echo "FAIL: self-test: a documented header was refused" >&2; return 1; }
  printf 'int Twice(int a);\n' >>"$planted/documented.h"
  if output=$(check "$planted/Doxyfile" "$planted" 2>&1); then
    echo "FAIL: self-test: an undocumented function passed" >&2
    return 1
  fi
  grep -q 'Twice' <<<"$output" ||
    { echo "FAIL: self-test: the report does not name the undocumented function: $output" >&2; return 1; }
  echo "ok: self-test: an undocumented function is named and fails the check"
}

if [ "${1:-}" = --self-test ]; then
  self_test
else
  check "$1" "$(cd "$(dirname "$0")/../.." && pwd)"
fi
