#!/usr/bin/env bash
# The Debian packages CPack makes: the game, named quorvane_VERSION_ARCH.deb, with a maintainer,
# a description and dependencies on SDL2 and libpng worked out from the programs; unpacked, its
# programs run the README's replay example. And the development package,
# quorvane-dev_VERSION_ARCH.deb, which needs the libraries' headers: unpacked alone, a program
# outside the tree builds against it and runs. Each carries the copyright file.
# Usage: deb_test.sh BUILD_DIR SOURCE_DIR VERSION [COMPILER_FLAGS]
set -euo pipefail
build_dir=$1
source_dir=$2
version=$3
export CXXFLAGS=${4:-}
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$source_dir/tests/packaging/readme_example.sh"
source "$source_dir/tests/packaging/consumer/build_consumer.sh"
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
[ "$programs" = "quorvane quorvane-iml quorvane-replay quorvane-sound quorvane-trace " ] ||
  { echo "FAIL: the package's programs are: $programs" >&2; exit 1; }
answer=$(cd "$work" && root/usr/bin/quorvane-replay --version)
[ "$answer" = "quorvane-replay $version" ] ||
  { echo "FAIL: quorvane-replay --version printed '$answer'" >&2; exit 1; }
echo "ok: $answer"
readme_example_passes "$source_dir/README.md" "$work/root/usr/bin"
[ -f "$work/root/usr/share/doc/quorvane/copyright" ] || fail "the game's package has no copyright file"

dev=$work/package/quorvane-dev_${version}_$(dpkg --print-architecture).deb
[ -f "$dev" ] || fail "no $(basename "$dev"); made: $(ls "$work/package")"
dev_depends=$(dpkg-deb -f "$dev" Depends)
for package in libsdl2-dev libpng-dev; do
  grep -q "$package" <<<"$dev_depends" || fail "the development package's Depends lacks $package: $dev_depends"
done
dpkg-deb -x "$dev" "$work/dev-root"
[ ! -e "$work/dev-root/usr/bin" ] || fail "the development package holds programs: $(ls "$work/dev-root/usr/bin")"
grep -q '^License: Zlib' "$work/dev-root/usr/share/doc/quorvane-dev/copyright" ||
  fail "the development package's copyright file names no Zlib licence"
echo "ok: $(basename "$dev"), Depends: $dev_depends"
consumer_builds "$work/dev-root/usr" "$work"
