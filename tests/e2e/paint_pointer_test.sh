#!/usr/bin/env bash
# The paint example full screen on a 1400 x 1050 screen, where its picture shows at 2x inside
# black bars: the X server's mouse and keyboard (xdotool) reach the program in the display's
# pixels and as typed characters. A click picks the blue swatch, a drag paints a line, a click
# picks the heart and the right button stamps it, three notches of the wheel grow the brush, and
# a name typed with a dead key for one of its letters signs the picture (the line reaches the
# trace viewer).
# Usage: paint_pointer_test.sh PAINT TRACE_VIEWER TOOLS (TOOLS: the folder of x11-shot and
# scene-check).
set -uo pipefail
paint=$1 viewer=$2 tools=$3

source "$(dirname "$0")/game_in_xvfb.sh"
work=$(mktemp -d)
cleanup() { stop_and_clean "${game_pid:-}" "${xvfb_pid:-}" "${viewer_pid:-}"; }
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config QUORVANE_TRACE_DIR=$work/trace
export XCOMPOSEFILE=/usr/share/X11/locale/en_US.UTF-8/Compose
mkdir -m 700 "$QUORVANE_TRACE_DIR"
xvfb_screen=1400x1050x24 window_title=Paint
"$viewer" --json >"$work/trace.txt" 2>&1 &
viewer_pid=$!

# The screen's point for the display's pixel (x, y): the picture at 2x from (60, 45).
screen_x() { echo $((60 + 2 * $1 + 1)); }
screen_y() { echo $((45 + 2 * $1 + 1)); }
colour_at() {
  "$tools/x11-shot" "$work/shot.png" &&
    "$tools/scene-check" pixel "$work/shot.png" "$(screen_x "$1")" "$(screen_y "$2")"
}
colour_is() { [ "$(colour_at "$1" "$2")" = "$3" ]; }
expect_colour() {
  within 20 colour_is "$1" "$2" "$3" >/dev/null ||
    fail "$4: the pixel ($1, $2) is $(colour_at "$1" "$2"), not $3"
  echo "ok: $4"
}
move() { xdotool mousemove "$(screen_x "$1")" "$(screen_y "$2")"; }

start_game_in_xvfb "$paint"
[ -n "$window" ] || fail "the paint window did not appear"
paper="246 242 230" blue="50 110 220" red="220 40 50"
expect_colour 200 300 "$paper" "the paper shows"
move 190 24 && xdotool click 1
move 100 300 && xdotool mousedown 1
for x in 150 200 250 300; do move "$x" 300; sleep 0.1; done
xdotool mouseup 1
expect_colour 200 301 "$blue" "a drag paints in blue"
move 350 20 && xdotool click 1
move 420 380 && xdotool click 3
expect_colour 420 380 "$red" "the right button stamps the heart"
xdotool click --repeat 3 --delay 50 4
expect_colour 467 19 "$blue" "the wheel grows the brush"
# A layout with dead keys (US international), and the compose table of a UTF-8 locale that
# composes them (a player's desktop has one; this machine's C locale does not).
setxkbmap -layout us -variant intl || fail "cannot set the keyboard's layout"
xdotool type --delay 50 'Zo'
xdotool key --delay 50 dead_diaeresis e Return
within 20 grep -q 'Signed by Zoë' "$work/trace.txt" >/dev/null ||
  fail "no signature in the trace: $(cat "$work/trace.txt")"
echo "ok: the typed name signs the picture"
