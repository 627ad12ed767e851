# Sourced by the end-to-end tests: starts an X server of the test's own (Xvfb) and the game in
# it, and gives the tests their cleanup, their retries and failure. Needs $work, a scratch
# folder. Sets xvfb_pid, DISPLAY, game_pid and window (the game's window, empty when none
# appeared within 60 s: a sanitizer build on a loaded machine starts slowly); the caller's
# cleanup stops both processes. Arguments: the game, then the game's own arguments. The screen
# is 1280 x 1024 unless $xvfb_screen names another (WIDTHxHEIGHTxDEPTH); the window is the one
# titled Quorvane unless $window_title names another.
start_game_in_xvfb() {
  local game=$1
  shift
  Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1280x1024x24}" -nolisten tcp 3>"$work/display" \
    2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$work/display")"
  export SDL_AUDIODRIVER=dummy

  "$game" "$@" &
  game_pid=$!
  window=$(timeout 60 xdotool search --sync --name "${window_title:-Quorvane}" | head -n 1)
}

# Stops the processes given by id (empty ones are skipped) and removes $work: a test's cleanup.
stop_and_clean() {
  for pid in "$@"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}

# Runs a command every half second until it succeeds, or until a run that began once SECONDS
# had passed fails: under a sanitizer on a loaded machine one look at the screen can take
# longer than the whole wait, and its shot, taken at once, may still hold the frame before the
# change. Keeps the last run's output in $work/last.
within() {
  local deadline=$((SECONDS + $1))
  shift
  local began=$SECONDS
  until "$@" >"$work/last" 2>&1; do
    ((began < deadline)) || { cat "$work/last" >&2; return 1; }
    sleep 0.5
    began=$SECONDS
  done
  cat "$work/last"
}

# Ends the test with its reason on standard error.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
