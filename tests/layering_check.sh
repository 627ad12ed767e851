#!/usr/bin/env bash
# Includes point down only, within quorvane/: platform/system <- platform/display <-
# platform/framework <- platform/backend/* <- engine; then game <- tools; with platform/files
# (files read and written on a user's word) beside display on system alone, and the CMake libraries follow the same
# order. The lower layers get their services handed in and never ask the installed backend
# (Backend()). Within one folder the files include one another one way only, a header and its
# source counting as one file. Fails, naming each offending line or circle, when a file breaks
# that.
#
#   layering_check.sh ROOT        checks the tree at ROOT
#   layering_check.sh --self-test plants each kind of break in a scratch tree and fails unless
#                                 every one is caught
set -euo pipefail

# folder @ what its sources must not match (extended regular expression) @ why
rules=(
  'quorvane/platform/system@#include "(quorvane/platform/(framework|display|backend|files)|quorvane/engine|game|tools)/@the system layer includes only itself'
  'quorvane/platform/files@#include "(quorvane/platform/(framework|display|backend)|quorvane/engine|game|tools)/@the files layer includes only system and itself'
  'quorvane/platform/display@#include "(quorvane/platform/(framework|backend|files)|quorvane/engine|game|tools)/@the display layer includes only system and itself'
  'quorvane/platform/framework@#include "(quorvane/platform/backend|quorvane/engine|game|tools)/@the framework includes no backend'
  'quorvane/platform/backend@#include "(quorvane/engine|game|tools)/@the platform includes nothing above it'
  'quorvane/engine@#include "(game|tools)/@the engine includes nothing of the game or the tools'
  'game@#include "tools/@the game includes none of the tools'
  'quorvane/platform/system@(^|[^A-Za-z_])Backend\(\)@the system layer uses its own services slot'
  'quorvane/platform/display@(^|[^A-Za-z_])Backend\(\)@the display layer uses its own services slot'
  'quorvane/platform/system@quorvane_(display|framework|headless|sdl|web)\b@the system library links nothing above it'
  'quorvane/platform/display@quorvane_(framework|headless|sdl|web)\b@the display library links nothing above it'
  'quorvane/platform/files@quorvane_(display|framework|headless|sdl|web)\b@the files library links nothing above it'
)

check() {
  local root=$1 failed=0 rule folder pattern why hits status
  for rule in "${rules[@]}"; do
    IFS='@' read -r folder pattern why <<<"$rule"
    [ -d "$root/$folder" ] || continue
    status=0
    hits=$(cd "$root" && grep -rnE --include='*.h' --include='*.cpp' --include='CMakeLists.txt' \
             "$pattern" "$folder") || status=$?
    if [ "$status" -gt 1 ]; then
      echo "cannot search $folder for $pattern"
      return 2
    fi
    if [ -n "$hits" ]; then
      echo "$why:"
      echo "$hits" | sed 's/^/  /'
      failed=1
    fi
  done
  circles "$root" || failed=1
  return $failed
}

# Every folder of the product's sources: the includes among its own files, as "from to" pairs
# of names without extension, sorted by tsort, which names the files of any circle.
circles() {
  local root=$1 failed=0 folder pairs loop
  while IFS= read -r folder; do
    pairs=$(cd "$root" && grep -oE "#include \"$folder/[A-Za-z0-9_]+\.h\"" \
              "$folder"/*.h "$folder"/*.cpp 2>/dev/null |
            sed -E "s#^$folder/([A-Za-z0-9_]+)\.(h|cpp):\#include \"$folder/([A-Za-z0-9_]+)\.h\"#\1 \3#" |
            awk '$1 != $2') || true
    [ -n "$pairs" ] || continue
    if ! loop=$(echo "$pairs" | tsort 2>&1 >/dev/null); then
      echo "the files of $folder include one another in a circle:"
      echo "$loop" | sed -n 's/^tsort: \([^:]*\)$/  \1/p' | awk '!seen[$0]++'
      failed=1
    fi
  done < <(cd "$root" && find quorvane game tools -name '*.cpp' -printf '%h\n' 2>/dev/null | sort -u)
  return $failed
}

self_test() {
  local plant file line
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  local plants=(
    'quorvane/platform/system/a.cpp@#include "quorvane/platform/framework/backend.h"'
    'quorvane/platform/system/a.h@#include "quorvane/platform/display/display_driver.h"'
    'quorvane/platform/system/a.cpp@#include "quorvane/platform/backend/sdl/sdl_backend.h"'
    'quorvane/platform/display/a.cpp@#include "quorvane/platform/framework/backend.h"'
    'quorvane/platform/display/a.cpp@#include "quorvane/platform/backend/headless/headless_probe.h"'
    'quorvane/platform/framework/a.cpp@#include "quorvane/engine/screen/screen.h"'
    'quorvane/platform/backend/sdl/a.cpp@#include "game/game_state.h"'
    'quorvane/platform/display/a.cpp@  Backend().DisplayOutput();'
    'quorvane/platform/system/a.cpp@void Beep() { Backend().Beep(); }'
    'quorvane/platform/system/CMakeLists.txt@quorvane_add_library(x a.cpp LIBS quorvane_framework)'
    'quorvane/platform/system/a.cpp@#include "quorvane/platform/files/png_file.h"'
    'quorvane/platform/files/a.cpp@#include "quorvane/platform/framework/streams.h"'
    'quorvane/platform/display/a.cpp@#include "quorvane/platform/files/png_file.h"'
    'quorvane/engine/screen/a.cpp@#include "game/game_state.h"'
    'game/a.cpp@#include "tools/iml/iml_commands.h"'
    'quorvane/platform/display/CMakeLists.txt@quorvane_add_library(x a.cpp LIBS quorvane_framework)'
    'quorvane/platform/files/CMakeLists.txt@quorvane_add_library(x a.cpp LIBS quorvane_web)'
  )
  for plant in "${plants[@]}"; do
    IFS='@' read -r file line <<<"$plant"
    rm -rf "${scratch:?}"/*
    mkdir -p "$scratch/$(dirname "$file")"
    echo "$line" >"$scratch/$file"
    if check "$scratch" >/dev/null; then
      echo "not caught: $line in $file"
      return 1
    fi
  done
  # A circle of includes within one folder, through a header and its source.
  rm -rf "${scratch:?}"/*
  mkdir -p "$scratch/quorvane/engine/screen"
  echo '#include "quorvane/engine/screen/b.h"' >"$scratch/quorvane/engine/screen/a.cpp"
  echo '#include "quorvane/engine/screen/c.h"' >"$scratch/quorvane/engine/screen/b.h"
  echo '#include "quorvane/engine/screen/a.h"' >"$scratch/quorvane/engine/screen/c.cpp"
  if check "$scratch" >/dev/null; then
    echo "not caught: a circle of includes in quorvane/engine/screen"
    return 1
  fi
  # The lawful directions pass.
  rm -rf "${scratch:?}"/*
  mkdir -p "$scratch/quorvane/platform/display" "$scratch/quorvane/engine"
  echo '#include "quorvane/platform/system/rect.h"' >"$scratch/quorvane/platform/display/a.cpp"
  echo '#include "quorvane/platform/framework/backend.h"' >"$scratch/quorvane/engine/a.cpp"
  echo 'TBackend() = default;' >>"$scratch/quorvane/platform/display/a.cpp"
  echo '#include "quorvane/engine/b.h"' >>"$scratch/quorvane/engine/a.cpp"
  echo '#include "quorvane/engine/c.h"' >"$scratch/quorvane/engine/b.cpp"
  check "$scratch"
}

if [ "${1:-}" = --self-test ]; then
  self_test
else
  check "${1:?usage: layering_check.sh ROOT | --self-test}"
fi
