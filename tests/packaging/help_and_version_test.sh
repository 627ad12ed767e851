#!/usr/bin/env bash
# --help, -h and --version of each program: the usage or "NAME VERSION" on standard output with
# status 0 and nothing on standard error; an option the program does not know gets the same
# usage on standard error with status 2 and nothing on standard output.
# Usage: help_and_version_test.sh VERSION PROGRAM...
set -uo pipefail
version=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run NAME ARGS...: the program's output in $work/NAME.out and .err, its status in $status.
run() {
  local name=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$@" >"$work/$name.out" 2>"$work/$name.err"
  status=$?
}

for program in "$@"; do
  name=$(basename "$program")
  run help "$program" --help
  [ "$status" -eq 0 ] || fail "$name --help: status $status"
  [ -s "$work/help.err" ] && fail "$name --help wrote on standard error: $(cat "$work/help.err")"
  grep -q "^usage: $name " "$work/help.out" ||
    fail "$name --help: no usage: $(cat "$work/help.out")"

  run short "$program" -h
  [ "$status" -eq 0 ] || fail "$name -h: status $status"
  cmp -s "$work/help.out" "$work/short.out" || fail "$name -h does not print what --help prints"

  run version "$program" --version
  [ "$status" -eq 0 ] || fail "$name --version: status $status"
  [ "$(cat "$work/version.out")" = "$name $version" ] ||
    fail "$name --version printed '$(cat "$work/version.out")', expected '$name $version'"

  run wrong "$program" --no-such-option
  [ "$status" -eq 2 ] || fail "$name --no-such-option: status $status (expected 2)"
  [ -s "$work/wrong.out" ] && fail "$name --no-such-option wrote on standard output"
  cmp -s "$work/help.out" "$work/wrong.err" ||
    fail "$name --no-such-option: standard error is not the usage: $(cat "$work/wrong.err")"
  [ "$failures" -eq 0 ] && echo "ok: $name"
done
exit $((failures > 0))
