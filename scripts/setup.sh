#!/usr/bin/env bash
# Installs from Debian what building, testing and running Quorvane needs, and only what is
# missing. Sourced by ./run and ./test.
set -euo pipefail

QUORVANE_PACKAGES=(
  build-essential cmake ninja-build
  libsdl2-dev libpng-dev libx11-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool
)

quorvane_missing_packages() {
  local missing=()
  for package in "${QUORVANE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  echo "${missing[@]:-}"
}

quorvane_install_missing() {
  local missing
  missing=$(quorvane_missing_packages)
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

quorvane_build() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
}
