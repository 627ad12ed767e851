#!/usr/bin/env bash
# Builds the guide's ball for the browser as a reader of the guide would: its files written into
# an empty folder (docs/guide.md's code blocks, extract_guide_code.py), its pictures drawn, then
# configured through emcmake against the engine's installed package for the browser and built,
# out of the engine's tree. The site ends in FOLDER/build-web/ball-site/.
# Usage: build_guide_page.sh PREFIX FOLDER (PREFIX: where the web preset's build was installed).
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 PREFIX FOLDER" >&2; exit 2; }
prefix=$(realpath "$1")
root=$(cd "$(dirname "$0")/../../.." && pwd)
rm -rf "$2"
mkdir -p "$2"
folder=$(realpath "$2")
[ -f "$prefix/lib/cmake/Quorvane/web/QuorvaneWebSite.cmake" ] ||
  { echo "error: no package for the browser in $prefix: cmake --install build-web" >&2; exit 1; }
python3 "$root/tests/docs/extract_guide_code.py" "$root/docs/guide.md" "$folder" >/dev/null
cd "$folder"
python3 make_pictures.py
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_FIND_ROOT_PATH="$prefix" >/dev/null
cmake --build build-web --target ball-site
