#!/usr/bin/env bash
# cmake --install into a fresh prefix gives the engine as a library: the headers under
# include/quorvane/ (each including only installed headers), the libraries, the CMake package
# with its version file (a request for another major version refused) and the pkg-config
# files; a program outside the tree builds against that prefix alone with find_package and with
# pkg-config, links and runs headless; so do the installed examples.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR VERSION [COMPILER_FLAGS]
set -euo pipefail
build_dir=$1
source_dir=$2
version=$3
export CXXFLAGS=${4:-}
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$source_dir/tests/packaging/consumer/build_consumer.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log"

for file in include/quorvane/engine/screen/screen.h include/quorvane/platform/framework/forms.h \
            include/quorvane/platform/backend/headless/headless_backend.h \
            include/quorvane/platform/backend/sdl/sdl_backend.h \
            lib/libquorvane_screen.a lib/libquorvane_headless.a lib/libquorvane_sdl.a \
            lib/cmake/Quorvane/QuorvaneConfig.cmake lib/cmake/Quorvane/QuorvaneConfigVersion.cmake \
            lib/cmake/Quorvane/QuorvaneTargets.cmake lib/pkgconfig/quorvane.pc \
            lib/pkgconfig/quorvane-sdl.pc lib/pkgconfig/quorvane-headless.pc \
            share/doc/quorvane/copyright share/doc/quorvane-dev/copyright \
            share/doc/quorvane-dev/reference/index.html lib/pkgconfig/quorvane-main.pc; do
  [ -f "$prefix/$file" ] || fail "no $file in the prefix"
done
[ ! -e "$prefix/include/quorvane/platform/backend/web" ] || fail "the browser's backend is installed"
grep -q 'SPDX-License-Identifier: Zlib' "$prefix/lib/cmake/Quorvane/QuorvaneConfig.cmake" ||
  fail "the CMake package names no licence"
echo "ok: headers, libraries, CMake and pkg-config files installed"

# Every header's own includes are installed headers, and each compiles alone: a program can
# include any of them first.
missing=$(cd "$prefix/include" &&
  grep -rhoE '^#include "[^"]+"' . | sed -E 's/#include "(.*)"/\1/' | sort -u |
  while read -r header; do [ -f "$header" ] || echo "$header"; done)
[ -z "$missing" ] || fail "installed headers include headers that are not installed: $missing"
while read -r header; do
  echo "#include <$header>" | ${CXX:-c++} -std=c++20 -fsyntax-only -I"$prefix/include" \
    $(pkg-config --cflags sdl2) -x c++ - 2>"$work/alone.log" ||
    { cat "$work/alone.log" >&2; fail "$header does not compile alone"; }
done < <(cd "$prefix/include" && find quorvane -name '*.h' | sort)
echo "ok: $(find "$prefix/include/quorvane" -name '*.h' | wc -l) headers, each compiling alone and including only installed ones"

PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --exact-version="$version" quorvane ||
  fail "pkg-config's quorvane is not version $version"

# The version file takes 1.x and refuses another major version.
mkdir -p "$work/major"
echo 'cmake_minimum_required(VERSION 3.25)
project(Major NONE)
find_package(Quorvane 2.0 REQUIRED)' >"$work/major/CMakeLists.txt"
if cmake -S "$work/major" -B "$work/major/build" -DCMAKE_PREFIX_PATH="$prefix" >"$work/major.log" 2>&1; then
  fail "find_package(Quorvane 2.0) was satisfied by $version"
fi
grep -q 'version: *'"$version" "$work/major.log" || { cat "$work/major.log" >&2; fail "no version refusal"; }
echo "ok: find_package(Quorvane 2.0) refused"

consumer_builds "$prefix" "$work"

# A program that vendors a checkout gets the same targets through add_subdirectory, and
# nothing else: no game, tools or tests of the engine's own.
mkdir -p "$work/vendor"
echo "cmake_minimum_required(VERSION 3.25)
project(Vendor LANGUAGES CXX)
add_subdirectory(\"$source_dir\" quorvane)
foreach(target Quorvane::engine Quorvane::sdl Quorvane::headless Quorvane::main)
  if(NOT TARGET \${target})
    message(FATAL_ERROR \"no \${target}\")
  endif()
endforeach()
foreach(target quorvane quorvane-replay quorvane-iml quorvane_game)
  if(TARGET \${target})
    message(FATAL_ERROR \"the engine's checkout brought \${target} along\")
  endif()
endforeach()
add_executable(consumer \"$source_dir/tests/packaging/consumer/consumer.cpp\")
target_link_libraries(consumer PRIVATE Quorvane::engine Quorvane::headless)" >"$work/vendor/CMakeLists.txt"
cmake -S "$work/vendor" -B "$work/vendor/build" -G Ninja >"$work/vendor.log" 2>&1 ||
  { grep -v "^--" "$work/vendor.log" >&2; fail "add_subdirectory of the checkout did not configure"; }
echo "ok: add_subdirectory of the checkout gives Quorvane::engine, Quorvane::sdl, Quorvane::headless, Quorvane::main and no game"

# The examples' sources, as the development package installs them, build on their own against
# the prefix (quorvane-iml from its bin/ makes the sprites' library), and one runs headless.
PATH=$prefix/bin:$PATH cmake -S "$prefix/share/doc/quorvane-dev/examples" -B "$work/examples" \
  -G Ninja -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_EXE_LINKER_FLAGS="${CXXFLAGS:-}" \
  >"$work/examples.log" 2>&1 &&
  cmake --build "$work/examples" >>"$work/examples.log" 2>&1 ||
  { cat "$work/examples.log" >&2; fail "the installed examples did not build against the prefix"; }
printf 'show\nactivate\nidle 3\nshot sprites.png\n' >"$work/sprites.script"
(cd "$work" && examples/sprites --script sprites.script) || fail "the installed sprites example failed"
[ -s "$work/sprites.png" ] || fail "the installed sprites example wrote no frame"
echo "ok: the installed examples build against the prefix alone: $(cd "$work/examples" && ls hello palettes sprites | tr '\n' ' ')"

# A program with ProgramMain (hello) builds in one line with pkg-config's quorvane-main, and its
# --script runs it headless.
flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs quorvane-main) ||
  fail "pkg-config does not know quorvane-main"
# shellcheck disable=SC2086  # the flags are words
c++ -std=c++20 ${CXXFLAGS:-} "$prefix/share/doc/quorvane-dev/examples/hello/hello.cpp" \
  -o "$work/hello-pc" $flags >"$work/hello-pc.log" 2>&1 ||
  { cat "$work/hello-pc.log" >&2; fail "hello did not build with pkg-config: $flags"; }
printf 'show\nactivate\nidle 2\nshot hello.png\n' >"$work/hello.script"
(cd "$work" && ./hello-pc --script hello.script) >/dev/null || fail "hello built with pkg-config failed"
[ -s "$work/hello.png" ] || fail "hello built with pkg-config wrote no frame"
echo "ok: a program on ProgramMain builds in one line with pkg-config --cflags --libs quorvane-main"
