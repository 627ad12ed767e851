#!/usr/bin/env bash
# Serves the browser build's site with the isolation headers, puts a copy of it under a sub-path
# of a folder that the test serves with a plain static server of its own, checks the site's and
# its upload archive's size, serves the examples' pages (each a site of its own in EXAMPLES/NAME)
# with a plain static server, and the guide's ball (BALL, its site built against the installed
# package) with another, and runs the browser test (browser_test.mjs) in headless Chromium.
# QUORVANE_SHOTS, when set, names a folder for screenshots of the pages to look at.
# Usage: browser_test.sh SITE EXAMPLES TOOLS REPLAY IML IMAGES BALL (TOOLS: the folder of
# scene-check). The test's node modules must be installed (npm ci in this folder).
set -uo pipefail
[ $# -eq 7 ] || { echo "usage: $0 SITE EXAMPLES TOOLS REPLAY IML IMAGES BALL" >&2; exit 2; }
site=$(realpath "$1") examples=$(realpath "$2") tools=$(realpath "$3") replay=$(realpath "$4")
iml=$(realpath "$5") images=$(realpath "$6") ball=$(realpath "$7")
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

# Starts a server of the folder on a free port, with the isolation headers unless told
# (--no-isolation); sets url to its address.
serve() {
  local log=$work/server-${#pids[@]}.log
  python3 "$root/scripts/serve_site.py" "$@" --port 0 >"$log" 2>&1 &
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
[ -f "$ball/index.html" ] || fail "no page of the guide's ball in $ball"
for name in hello palettes sprites; do
  [ -f "$examples/$name/index.html" ] || fail "no page of the example $name in $examples"
done

# What a player downloads, and what is uploaded to a game host, within 2.5 MB each.
limit=$((2500 * 1024))
site_bytes=$(cat "$site"/* | wc -c)
archives=("$site"/../quorvane-web-*.zip)
[ -f "${archives[0]}" ] || fail "no upload archive beside $site: build quorvane-site-zip"
archive_bytes=$(wc -c <"${archives[0]}")
echo "the site: $site_bytes bytes, $(cat "$site"/* | gzip -9 | wc -c) with gzip; $(basename "${archives[0]}"): $archive_bytes bytes"
[ "$site_bytes" -le "$limit" ] || fail "the site is over 2.5 MB"
[ "$archive_bytes" -le "$limit" ] || fail "the archive is over 2.5 MB"
python3 - "${archives[0]}" "$site" <<'PY' || fail "the archive does not hold the site's files at its root"
import os, sys, zipfile
names = sorted(zipfile.ZipFile(sys.argv[1]).namelist())
assert names == sorted(os.listdir(sys.argv[2])), names
PY
mkdir -p "$work/host/games" && cp -r "$site" "$work/host/games/quorvane" ||
  fail "cannot copy the site under a sub-path"
"$iml" export "$images" "$work/art" >/dev/null || fail "cannot export the game's pictures"
printf 'show\nactivate\nidle 1\nshot %s\n' "$work/reference.png" | "$replay" - >/dev/null ||
  fail "quorvane-replay could not make the reference frame"

mkdir "$work/browser" || fail "cannot make the browser's scratch folder"
serve "$site"
isolated=$url
serve "$examples" --no-isolation
examples_url=$url
serve "$ball" --no-isolation
ball_url=$url
# A plain host on a slow line (2 Mbit/s a connection), for the first visit's download.
serve "$work/host" --no-isolation --rate 250000
slow_url=${url}games/quorvane/

cd "$here" &&
  QUORVANE_URL=$isolated QUORVANE_EXAMPLES_URL=$examples_url QUORVANE_SLOW_URL=$slow_url \
  QUORVANE_BALL_URL=$ball_url QUORVANE_HOST=$work/host QUORVANE_SUBPATH=games/quorvane/ \
  QUORVANE_SITE=$site QUORVANE_CHECK=$tools/scene-check \
  QUORVANE_ART=$work/art QUORVANE_REFERENCE=$work/reference.png QUORVANE_WORK=$work/browser \
  node --test --test-reporter=spec browser_test.mjs
