#!/usr/bin/env bash
# Includes point down only: platform/system <- platform/display <- platform/framework <-
# platform/backend/* <- engine <- game <- tools, with platform/files (files read and written on
# a user's word) beside display on system alone, and the CMake libraries follow the same
# order. The lower layers get their services handed in and never ask the installed backend
# (Backend()). Fails, naming each offending line, when a file breaks that.
#
#   layering_check.sh ROOT        checks the tree at ROOT
#   layering_check.sh --self-test plants each kind of break in a scratch tree and fails unless
#                                 every one is caught
set -euo pipefail

# folder @ what its sources must not match (extended regular expression) @ why
rules=(
  'platform/system@#include "(platform/(framework|display|backend|files)|engine|game|tools)/@the system layer includes only itself'
  'platform/files@#include "(platform/(framework|display|backend)|engine|game|tools)/@the files layer includes only system and itself'
  'platform/display@#include "(platform/(framework|backend)|engine|game|tools)/@the display layer includes only system and itself'
  'platform/framework@#include "(platform/backend|engine|game|tools)/@the framework includes no backend'
  'platform/backend@#include "(engine|game|tools)/@the platform includes nothing above it'
  'engine@#include "(game|tools)/@the engine includes nothing of the game or the tools'
  'game@#include "tools/@the game includes none of the tools'
  'platform/system@(^|[^A-Za-z_])Backend\(\)@the system layer uses its own services slot'
  'platform/display@(^|[^A-Za-z_])Backend\(\)@the display layer uses its own services slot'
  'platform/system@quorvane_(display|framework|headless|sdl)\b@the system library links nothing above it'
  'platform/display@quorvane_(framework|headless|sdl)\b@the display library links nothing above it'
  'platform/files@quorvane_(display|framework|headless|sdl)\b@the files library links nothing above it'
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
  return $failed
}

self_test() {
  local plant file line
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  local plants=(
    'platform/system/a.cpp@#include "platform/framework/backend.h"'
    'platform/system/a.h@#include "platform/display/display_driver.h"'
    'platform/system/a.cpp@#include "platform/backend/sdl/sdl_backend.h"'
    'platform/display/a.cpp@#include "platform/framework/backend.h"'
    'platform/display/a.cpp@#include "platform/backend/headless/headless_probe.h"'
    'platform/framework/a.cpp@#include "engine/screen/screen.h"'
    'platform/backend/sdl/a.cpp@#include "game/game_state.h"'
    'platform/display/a.cpp@  Backend().DisplayOutput();'
    'platform/system/a.cpp@void Beep() { Backend().Beep(); }'
    'platform/system/CMakeLists.txt@quorvane_add_library(x a.cpp LIBS quorvane_framework)'
    'platform/system/a.cpp@#include "platform/files/png_file.h"'
    'platform/files/a.cpp@#include "platform/framework/streams.h"'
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
  # The lawful directions pass.
  rm -rf "${scratch:?}"/*
  mkdir -p "$scratch/platform/display" "$scratch/engine"
  echo '#include "platform/system/rect.h"' >"$scratch/platform/display/a.cpp"
  echo '#include "platform/framework/backend.h"' >"$scratch/engine/a.cpp"
  echo 'TBackend() = default;' >>"$scratch/platform/display/a.cpp"
  check "$scratch"
}

if [ "${1:-}" = --self-test ]; then
  self_test
else
  check "${1:?usage: layering_check.sh ROOT | --self-test}"
fi
