#!/usr/bin/env bash
# Alt+Enter from the window to full screen and back, watched frame by frame: the picture stays
# where it belongs throughout. On the test's 1280 x 1024 screen the 640 x 480 picture shows at
# 2x both in the window (centred) and full screen (letterboxed), so its top-left corner lies at
# (0, 32) in every frame; a black screen while the window changes is allowed, a frame elsewhere
# is not.
# Usage: alt_enter_test.sh GAME TOOLS (TOOLS: the folder of x11-place-watch).
set -uo pipefail
game=$1 tools=$2

source "$(dirname "$0")/game_in_xvfb.sh"
work=$(mktemp -d)
cleanup() { stop_and_clean "${watch_pid:-}" "${game_pid:-}" "${xvfb_pid:-}"; }
trap cleanup EXIT

start_game_in_xvfb "$game" --window
[ -n "$window" ] || fail "the game's window did not appear"
within 30 "$tools/x11-place-watch" 0 32 200 >/dev/null ||
  fail "the picture did not appear in the window"

for direction in "to full screen" "back to the window"; do
  echo "-- Alt+Enter $direction"
  "$tools/x11-place-watch" 0 32 1500 >"$work/watch" &
  watch_pid=$!
  # Alt+Enter only once the watcher has sampled the screen, however long its start takes.
  for _ in $(seq 300); do [ -s "$work/watch" ] && break; sleep 0.1; done
  [ -s "$work/watch" ] || fail "the place watcher did not start"
  xdotool key alt+Return
  wait "$watch_pid"
  status=$?
  watch_pid=
  cat "$work/watch"
  [ "$status" -eq 0 ] || fail "a frame showed the picture out of place around Alt+Enter $direction"
done
