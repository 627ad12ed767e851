#!/usr/bin/env bash
# The picture's size full screen on a 1600 x 1200 screen, where the largest whole factor (2x)
# covers 80 % of the largest size (2.5x): "best" and "fill" show the picture over the whole
# screen, "whole" at 2x in black bars, and a run without --size keeps the last choice.
# Usage: picture_size_test.sh GAME TOOLS (TOOLS: the folder of x11-shot and scene-check).
set -uo pipefail
game=$1 tools=$2

source "$(dirname "$0")/game_in_xvfb.sh"
work=$(mktemp -d)
cleanup() { stop_and_clean "${game_pid:-}" "${xvfb_pid:-}"; }
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config
xvfb_screen=1600x1200x24

lit_now() { "$tools/x11-shot" "$work/shot.png" && "$tools/scene-check" lit "$work/shot.png"; }
lit_is() { [ "$(lit_now)" = "$1" ]; }

# Each run: the game's arguments, then the rectangle its picture lights.
while IFS='|' read -r arguments expected; do
  echo "-- quorvane $arguments"
  # shellcheck disable=SC2086 # the arguments are words
  start_game_in_xvfb "$game" $arguments
  [ -n "$window" ] || fail "the game's window did not appear"
  within 30 lit_is "$expected" >/dev/null || fail "quorvane $arguments lit $(lit_now), not $expected"
  echo "lit $expected"
  kill "$game_pid" "$xvfb_pid"
  wait "$game_pid" "$xvfb_pid" 2>/dev/null
  game_pid= xvfb_pid=
done <<'RUNS'
--size best|0 0 1600 1200
--size whole|160 120 1440 1080
|160 120 1440 1080
--size fill|0 0 1600 1200
RUNS
