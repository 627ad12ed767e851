#!/usr/bin/env bash
# A short session with the game in a real X server, looked at through screenshots as a player
# would: the picture after the fade-in, walking right, Alt+Enter there and back, switching to
# another window and back, and Escape.
# Usage: play_test.sh GAME REPLAY IML IMAGES TOOLS (TOOLS: the folder of x11-shot, scene-check,
# x11-focus-thief and x11-fade-watch).
set -uo pipefail
game=$1 replay=$2 iml=$3 images=$4 tools=$5
start_x=40

source "$(dirname "$0")/game_in_xvfb.sh"
work=$(mktemp -d)
cleanup() { stop_and_clean "${thief_pid:-}" "${game_pid:-}" "${xvfb_pid:-}"; }
trap cleanup EXIT

shot() { "$tools/x11-shot" "$work/$1.png"; }
# The screen, shot now, shows the game's scene; extra arguments say where the fighter stands.
scene_now() { shot now && "$tools/scene-check" scene "$work/now.png" "$work/art" "$work/reference.png" "$@"; }
# Two screenshots a second apart are different: the game composes frames.
frames_go_on() { shot a && sleep 1 && shot b && "$tools/scene-check" changed "$work/a.png" "$work/b.png"; }

# What to compare against: the game's pictures, and a frame whose text reads "0FPS".
"$iml" export "$images" "$work/art" >/dev/null || fail "cannot export the game's pictures"
printf 'show\nactivate\nidle 1\nshot %s\n' "$work/reference.png" | "$replay" - >/dev/null ||
  fail "quorvane-replay could not make the reference frame"

start_game_in_xvfb "$game"
[ -n "$window" ] || fail "the game's window did not appear"

echo "-- after the fade-in"
within 30 scene_now --fighter-at $start_x || fail "the game's scene did not appear"

echo "-- Alt+Enter twice"
xdotool key alt+Return
sleep 1
xdotool key alt+Return
within 20 scene_now --fighter-at $start_x || fail "no full-screen scene after Alt+Enter twice"
within 10 frames_go_on || fail "the game stopped after Alt+Enter twice"

# Held again while he has not walked far enough: a loaded machine (or a sanitizer) slows the
# game's ticks, and one short hold may then cover too few of them. He is checked standing.
echo "-- Right held for a moment"
walked=
for _ in 1 2 3 4 5; do
  xdotool keydown Right
  sleep 0.3
  xdotool keyup Right
  within 5 scene_now --fighter-past $((start_x + 20)) && { walked=1; break; }
done
[ -n "$walked" ] || fail "the fighter did not walk right"

echo "-- another window takes the focus"
"$tools/x11-focus-thief" >"$work/thief" &
thief_pid=$!
for _ in $(seq 300); do [ -s "$work/thief" ] && break; sleep 0.1; done
[ -s "$work/thief" ] || fail "the other window did not get the focus"
# The game may take a moment to hear of the focus change; from then on it composes nothing.
paused_now() { shot paused1 && sleep 1 && shot paused2 && "$tools/scene-check" same "$work/paused1.png" "$work/paused2.png"; }
within 10 paused_now || fail "the game went on composing frames without the focus"
echo "paused: no frame composed in a second without the focus"

echo "-- back to the game"
xdotool windowfocus --sync "$window" || fail "cannot give the game the focus back"
kill "$thief_pid"
thief_pid=
within 20 scene_now --fighter-at $start_x || fail "the fighter is not back at his start place"
within 10 frames_go_on || fail "the game did not resume"

echo "-- Escape"
# Escape only once the watcher has sampled the screen, however long its start takes.
"$tools/x11-fade-watch" "$window" 20 >"$work/watch" &
watch_pid=$!
for _ in $(seq 300); do [ -s "$work/watch" ] && break; sleep 0.1; done
[ -s "$work/watch" ] || fail "the fade watcher did not start"
xdotool key Escape
wait "$watch_pid" || { cat "$work/watch"; fail "the screen did not fade to black before the window went away"; }
cat "$work/watch"
timeout 30 tail --pid="$game_pid" -f /dev/null || fail "the game did not end after Escape"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the game ended with status $status"
echo "ended with status 0"
