# Sourced by the end-to-end tests: starts an X server of the test's own (Xvfb) and the game in
# it. Needs $work, a scratch folder. Sets xvfb_pid, DISPLAY, game_pid and window (the game's
# window, empty when none appeared within 60 s: a sanitizer build on a loaded machine starts
# slowly); the caller's cleanup stops both processes.
start_game_in_xvfb() {
  local game=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
  export SDL_AUDIODRIVER=dummy

  "$game" &
  game_pid=$!
  window=$(timeout 60 xdotool search --sync --name 'Quorvane' | head -n 1)
}
