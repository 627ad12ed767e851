#!/usr/bin/env bash
# Serves the browser build's site twice, with the isolation headers and without them, and runs
# the browser test (browser_test.mjs) on it in headless Chromium.
# Usage: browser_test.sh SITE TOOLS REPLAY IML IMAGES (TOOLS: the folder of scene-check). The
# test's node modules must be installed (npm ci in this folder).
set -uo pipefail
[ $# -eq 5 ] || { echo "usage: $0 SITE TOOLS REPLAY IML IMAGES" >&2; exit 2; }
site=$(realpath "$1") tools=$(realpath "$2") replay=$(realpath "$3") iml=$(realpath "$4")
images=$(realpath "$5")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts the site's server on a free port; sets url to its address.
serve() {
  local log=$work/server-$#.log
  python3 "$root/scripts/serve_site.py" "$site" --port 0 "$@" >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    url=$(grep -o 'http://[^ ]*' "$log")
    [ -n "$url" ] && return 0
    sleep 0.1
  done
  cat "$log" >&2
  fail "the site's server did not start"
}

[ -f "$site/index.html" ] || fail "no site in $site: build the web preset first"
"$iml" export "$images" "$work/art" >/dev/null || fail "cannot export the game's pictures"
printf 'show\nactivate\nidle 1\nshot %s\n' "$work/reference.png" | "$replay" - >/dev/null ||
  fail "quorvane-replay could not make the reference frame"

mkdir "$work/browser" || fail "cannot make the browser's scratch folder"
serve
isolated=$url
serve --no-isolation
plain=$url

cd "$here" &&
  QUORVANE_URL=$isolated QUORVANE_PLAIN_URL=$plain QUORVANE_CHECK=$tools/scene-check \
  QUORVANE_ART=$work/art QUORVANE_REFERENCE=$work/reference.png QUORVANE_WORK=$work/browser \
  node --test --test-reporter=spec browser_test.mjs
