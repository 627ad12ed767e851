# Sourced by the package tests: builds the consumer program (this folder) against an installed
# engine at a prefix, once through find_package and once through pkg-config, and runs each.
# CXXFLAGS, when set, go to both builds (a sanitizer the libraries were built with).

# consumer_builds PREFIX WORK: fails, naming the step, unless both builds link and run.
consumer_builds() {
  local prefix=$1 work=$2 here
  here=$(dirname "${BASH_SOURCE[0]}")
  cmake -S "$here" -B "$work/consumer-cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_EXE_LINKER_FLAGS="${CXXFLAGS:-}" \
        >"$work/consumer-configure.log" 2>&1 ||
    { cat "$work/consumer-configure.log" >&2; fail "find_package(Quorvane 1.0) did not configure"; }
  local found
  found=$(sed -n 's/^Quorvane_DIR:PATH=//p' "$work/consumer-cmake/CMakeCache.txt")
  [ "$found" = "$prefix/lib/cmake/Quorvane" ] || fail "find_package found Quorvane in '$found'"
  cmake --build "$work/consumer-cmake" >"$work/consumer-build.log" 2>&1 ||
    { cat "$work/consumer-build.log" >&2; fail "the consumer did not build with find_package"; }
  run_consumer "$work/consumer-cmake/consumer" "$work/cmake-frame.png" find_package

  local flags
  flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs quorvane-headless) ||
    fail "pkg-config does not know quorvane-headless"
  # shellcheck disable=SC2086  # the flags are words
  c++ -std=c++20 ${CXXFLAGS:-} "$here/consumer.cpp" -o "$work/consumer-pc" $flags \
    >"$work/consumer-pc.log" 2>&1 ||
    { cat "$work/consumer-pc.log" >&2; fail "the consumer did not build with pkg-config: $flags"; }
  run_consumer "$work/consumer-pc" "$work/pc-frame.png" pkg-config
}

# run_consumer PROGRAM PNG HOW: the program draws its frames and writes the last as a PNG.
run_consumer() {
  local line
  line=$("$1" "$2") || fail "the consumer built with $3 failed: $line"
  [ -s "$2" ] || fail "the consumer built with $3 wrote no frame"
  echo "ok: built with $3, run: $line"
}
