#!/usr/bin/env bash
# cmake --install of the game into a scratch prefix: exactly the five programs, the desktop files
# and the copyright file land there (the engine for other programs is package_test.sh's); the
# desktop entry and the AppStream metainfo validate; the icons have their sizes; the README's
# replay example runs from the prefix; and the game started by the desktop entry's
# Exec line has the window class the entry names, so that the menu's icon follows the window.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build_dir=$1
source_dir=$2
app_id=io.github.quorvane.Quorvane
source "$source_dir/tests/packaging/readme_example.sh"
source "$source_dir/tests/e2e/game_in_xvfb.sh"

work=$(mktemp -d)
# The game ends on SIGTERM as on a close request; the X server goes after it.
cleanup() {
  if [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null; then
    timeout 30 tail --pid="$game_pid" -f /dev/null || kill -9 "$game_pid" 2>/dev/null
  fi
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" --component game >"$work/install.log"

expected_files=(
  bin/quorvane bin/quorvane-iml bin/quorvane-replay bin/quorvane-sound bin/quorvane-trace
  share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml
  share/man/man1/quorvane.1.gz share/man/man1/quorvane-iml.1.gz
  share/man/man1/quorvane-replay.1.gz share/man/man1/quorvane-trace.1.gz
  share/man/man1/quorvane-sound.1.gz
  share/man/man5/quorvane-iml.5.gz share/man/man5/quorvane-replay.5.gz
  share/man/man5/quorvane-sound.5.gz
  share/doc/quorvane/copyright
)
for size in 16 24 32 48 64 128 256; do
  expected_files+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's#^\./##' | sort)
expected=$(printf '%s\n' "${expected_files[@]}" | sort)
if [ "$installed" != "$expected" ]; then
  diff <(echo "$installed") <(echo "$expected") >&2
  fail "the installed files differ from those expected (< installed, > expected)"
fi
echo "ok: ${#expected_files[@]} files installed, the programs: $(ls "$prefix/bin" | tr '\n' ' ')"

# A PNG's width and height, "W x H": the big-endian words at bytes 16 and 20.
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ for (i = 1; i <= 4; i++) { w = w * 256 + $i; h = h * 256 + $(i + 4) } print w " x " h }'
}
for size in 16 24 32 48 64 128 256; do
  got=$(png_size "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
  [ "$got" = "$size x $size" ] || fail "the ${size}x${size} icon is $got"
done
echo "ok: the icons have their sizes"

desktop=$prefix/share/applications/$app_id.desktop
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
# The whole tree too: the metainfo's launchable names the installed desktop entry.
appstreamcli validate-tree --no-net "$prefix"
echo "ok: desktop-file-validate and appstreamcli validate"

readme_example_passes "$source_dir/README.md" "$prefix/bin"

# The menu starts the program by the Exec line (one word here) from PATH.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
export PATH="$prefix/bin:$PATH"
cd "$work"
# No window within the wait fails the search's pipeline: the check below names it.
start_game_in_xvfb "$exec_line" || true
[ -n "$window" ] || fail "no window appeared for Exec=$exec_line"
# WM_CLASS(STRING) = "instance", "class"
class=$(xprop -id "$window" WM_CLASS | sed -E 's/.*, "(.*)"$/\1/')
[ "$class" = "$wm_class" ] ||
  fail "the window's class is '$class', the desktop entry's StartupWMClass '$wm_class'"
echo "ok: Exec=$exec_line opens a window of class '$class' ($(readlink -f "/proc/$game_pid/exe"))"
