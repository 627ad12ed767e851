#!/usr/bin/env bash
# Installs from Debian what building, testing and running Quorvane needs, and only what is
# missing. Sourced by ./run and ./test.
set -euo pipefail

# Each package is named once, in the list of what first needs it; a command installs the lists
# it uses. What building and playing the game needs (./run, and everything else on top):
QUORVANE_PLAY_PACKAGES=(
  build-essential cmake ninja-build
  libsdl2-dev libpng-dev
  python3 scdoc          # the icons and the man pages, made at build time
)

# What the tests and benchmarks need besides (./test):
QUORVANE_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libxext-dev xvfb xdotool x11-utils x11-xkb-utils  # the game in a real window under an X server
  desktop-file-utils appstream dpkg-dev groff-base man-db  # checking the install and the .deb
  pkgconf                # building a program against the installed engine with pkg-config
  clang libclang-rt-dev  # the fuzz targets: clang and its libFuzzer runtime (libclang-rt-14-dev)
  clang-format           # the house format, which ./test checks
  doxygen                # the API reference (the docs target), which ./test checks
)

# The browser build (./run web; with the play packages, for the desktop build whose tools make
# the examples' image library): Emscripten and the acorn module its optimiser loads.
QUORVANE_WEB_PACKAGES=(emscripten node-acorn)
# Its test (./test web; with all of the above): Debian's Chromium, which node drives (npm
# fetches the test's driver, where node came without npm).
QUORVANE_WEB_TEST_PACKAGES=(chromium)

# The named packages that are not installed.
quorvane_missing_packages() {
  local missing=()
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  echo "${missing[@]:-}"
}

# Installs the named packages that are missing.
quorvane_install_missing() {
  local missing
  missing=$(quorvane_missing_packages "$@")
  [ -z "$missing" ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "error: installing ($missing) needs root or sudo" >&2; exit 1; }
    sudo=(sudo)
  fi
  echo "Installing missing Debian packages: $missing"
  "${sudo[@]}" apt-get update -qq
  # shellcheck disable=SC2086
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

# Options for configuring the default, asan and tsan presets: ./test asks for the tests and
# benchmarks (quorvane_with_tests); without their packages (a machine that only ran ./run) they
# are left out, so that playing never needs them.
quorvane_configure_options=()
quorvane_with_tests() {
  quorvane_configure_options=(-DQUORVANE_BUILD_TESTS=ON -DQUORVANE_BUILD_BENCHMARKS=ON)
}
if [ -n "$(quorvane_missing_packages "${QUORVANE_TEST_PACKAGES[@]}")" ]; then
  quorvane_configure_options=(-DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCHMARKS=OFF)
fi

# Configures and builds a preset; further arguments go to the build (--target NAME...). The
# fuzz and web presets say themselves what they build.
quorvane_build() {
  local preset=$1 options=()
  shift
  case $preset in default | asan | tsan) options=("${quorvane_configure_options[@]}") ;; esac
  cmake --preset "$preset" "${options[@]}" >/dev/null
  cmake --build --preset "$preset" "$@"
}

# Emscripten's optimiser loads Debian's acorn module, which a node that is not Debian's own
# finds only through NODE_PATH.
quorvane_web_environment() {
  if ! node -e 'require("acorn")' 2>/dev/null; then
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  fi
}

# Builds the browser pages (the web preset, configured through emcmake): the game's into
# build-web/site/ and each example's into build-web/examples/NAME/; cmake --install build-web
# then installs the engine's package for the browser (build-web/prefix/ unless told). The sprites' image library
# is made by programs that run on this machine, which the desktop build (the default preset)
# builds first.
quorvane_build_web() {
  quorvane_build default --target quorvane-iml make_pictures
  quorvane_web_environment
  emcmake cmake --preset web -DQUORVANE_NATIVE_BIN="$PWD/build/bin" >/dev/null
  cmake --build --preset web
}

# The browser test's node modules, as its lock file pins them; fetched again only when the
# lock file changed.
quorvane_install_browser_test_modules() {
  local folder=tests/e2e/web
  command -v npm >/dev/null || quorvane_install_missing npm
  [ "$folder/node_modules/.package-lock.json" -nt "$folder/package-lock.json" ] && return 0
  (cd "$folder" && npm ci --no-audit --no-fund)
}

# True when clang can build a libFuzzer program.
quorvane_fuzz_available() {
  command -v clang++ >/dev/null || return 1
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o /dev/null 2>/dev/null
}

# Runs each fuzz target that the fuzz preset built (quorvane_build fuzz) and listed in
# build-fuzz/fuzz_targets.txt with its longest input and its seeds, for the given seconds (or,
# with -runs=N as the second argument, for N inputs) from its seeds. New inputs go to a scratch
# folder, so the seeds stay as committed; an input that fails is kept as
# build-fuzz/findings/TARGET-crash-... and the function fails.
quorvane_fuzz() {
  local seconds=$1 limit=${2:-}
  local list=build-fuzz/fuzz_targets.txt
  [ -s "$list" ] ||
    { echo "error: no fuzz targets listed in $list (quorvane_build fuzz builds them)" >&2; return 1; }
  mkdir -p build-fuzz/findings
  local target max_len seeds program scratch log
  while IFS=$'\t' read -r target max_len seeds program; do
    scratch=$(mktemp -d)
    log=build-fuzz/findings/$target.log
    if ! "$program" -max_total_time="$seconds" ${limit:+"$limit"} -max_len="$max_len" \
      -malloc_limit_mb=64 -print_final_stats=1 -artifact_prefix=build-fuzz/findings/"$target"- \
      "$scratch" "$seeds" </dev/null >"$log" 2>&1; then
      tail -n 40 "$log" >&2
      rm -rf "$scratch"
      echo "error: $target failed; the input is in build-fuzz/findings/" >&2
      return 1
    fi
    rm -rf "$scratch"
    echo "$target: $(awk '/stat::number_of_executed_units/ {print $2}' "$log") inputs in" \
      "$(awk '/stat::average_exec_per_sec/ {print $2}' "$log")/s, no finding"
  done <"$list"
}
