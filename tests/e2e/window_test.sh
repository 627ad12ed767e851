#!/usr/bin/env bash
# The game in a real X server: its window opens with the game's caption, and closing the
# window ends the program with status 0.
set -euo pipefail
game=$1
closer=$2
expected='Quorvane...[ver 0.00beta]'

source "$(dirname "$0")/game_in_xvfb.sh"
work=$(mktemp -d)
cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_game_in_xvfb "$game"
title=$(xdotool getwindowname "$window")
if [ "$title" != "$expected" ]; then
  echo "window title is '$title', expected '$expected'" >&2
  exit 1
fi
echo "window $window titled '$title'"

"$closer" "$window"
status=0
timeout 30 tail --pid="$game_pid" -f /dev/null || { echo "the game did not end after its window closed" >&2; exit 1; }
wait "$game_pid" || status=$?
game_pid=
if [ "$status" -ne 0 ]; then
  echo "the game ended with status $status" >&2
  exit 1
fi
echo "closed, status 0"
