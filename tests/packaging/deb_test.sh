#!/usr/bin/env bash
# The Debian package CPack makes: named quorvane_VERSION_ARCH.deb, with a maintainer, a
# description and dependencies on SDL2 and libpng worked out from the programs; unpacked, its
# programs run the README's replay example.
# Usage: deb_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build_dir=$1
source_dir=$2
version=$3
source "$source_dir/tests/packaging/readme_example.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The package made here, so that the test neither needs nor touches one in the build folder.
cpack --config "$build_dir/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb=$work/package/quorvane_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: no $(basename "$deb"); made: $(ls "$work/package")" >&2; exit 1; }

info=$(dpkg-deb -I "$deb")
field() { sed -n "s/^ $1: //p" <<<"$info"; }
depends=$(field Depends)
for library in libsdl2 libpng; do
  grep -q "$library" <<<"$depends" || { echo "FAIL: Depends lacks $library: $depends" >&2; exit 1; }
done
for name in Maintainer Description; do
  [ -n "$(field "$name")" ] || { echo "FAIL: no $name field:" >&2; echo "$info" >&2; exit 1; }
done
echo "ok: $(basename "$deb"), Depends: $depends"

dpkg-deb -x "$deb" "$work/root"
programs=$(ls "$work/root/usr/bin" | tr '\n' ' ')
[ "$programs" = "quorvane quorvane-iml quorvane-replay quorvane-trace " ] ||
  { echo "FAIL: the package's programs are: $programs" >&2; exit 1; }
answer=$(cd "$work" && root/usr/bin/quorvane-replay --version)
[ "$answer" = "quorvane-replay $version" ] ||
  { echo "FAIL: quorvane-replay --version printed '$answer'" >&2; exit 1; }
echo "ok: $answer"
readme_example_passes "$source_dir/README.md" "$work/root/usr/bin"
