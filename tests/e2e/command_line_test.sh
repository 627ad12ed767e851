#!/usr/bin/env bash
# The game where it cannot run: without a display, on a display that cannot be reached, and
# with arguments it does not know. Each case ends at once with its status and one line on
# standard error.
set -uo pipefail
game=$1
failures=0

# expect STATUS PATTERN COMMAND...: the command ends within 30 s with STATUS, printing
# exactly one line on standard error, which matches the extended regular expression PATTERN.
expect() {
  local status=$1 pattern=$2
  shift 2
  local err
  err=$(timeout 30 "$@" 2>&1 >/dev/null)
  local got=$?
  local lines
  lines=$(printf '%s\n' "$err" | wc -l)
  if [ "$got" -ne "$status" ] || [ "$lines" -ne 1 ] || ! grep -Eq "$pattern" <<<"$err"; then
    echo "FAIL: $*: status $got (expected $status), standard error:" >&2
    printf '%s\n' "$err" >&2
    failures=$((failures + 1))
  else
    echo "ok: $* -> $status: $err"
  fi
}

no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER)
expect 1 'DISPLAY is not set.*quorvane-replay' "${no_display[@]}" "$game"
expect 1 'DISPLAY is not set.*quorvane-replay' "${no_display[@]}" "$game" --window
expect 1 'cannot open the display :9876.*quorvane-replay' "${no_display[@]}" DISPLAY=:9876 "$game"
expect 2 '^usage: quorvane \[--window\]' "$game" --fullscreen
expect 2 '^usage: quorvane \[--window\]' "$game" --window extra
exit $((failures > 0))
