#!/usr/bin/env bash
# Every C++ file that git tracks is in the house format (.clang-format) as Debian's clang-format
# writes it. Fails naming each file that is not, with the first place clang-format would change;
# `clang-format -i FILE` puts a file right.
#
#   check_format.sh [ROOT]      checks the repository at ROOT (by default the one this script is in)
#   check_format.sh --self-test plants a misformatted file in a scratch repository and fails
#                               unless it is caught, and a formatted one passed
# CLANG_FORMAT names another clang-format program.
set -uo pipefail
clang_format=${CLANG_FORMAT:-clang-format}

# The tracked C++ files of the repository at $1, one a line, relative to it. A checkout owned
# by another user (a CI runner's clone) is read all the same.
tracked_files() {
  git -c safe.directory="$1" -C "$1" ls-files -- '*.cpp' '*.h'
}

# check ROOT: the status is 0 when every tracked C++ file is in the house format.
check() {
  local root=$1 files output complaints count unformatted
  command -v "$clang_format" >/dev/null ||
    { echo "error: $clang_format is not installed (Debian's clang-format)" >&2; return 1; }
  files=$(tracked_files "$root") || { echo "error: $root is not a git checkout" >&2; return 1; }
  # A tracked file deleted in the working tree has nothing to check.
  files=$(cd "$root" && while IFS= read -r file; do [ -f "$file" ] && echo "$file"; done <<<"$files")
  count=$(grep -c . <<<"$files")
  # One run over them all; each file that is not in the format gets its first place named.
  if output=$(cd "$root" && tr '\n' '\0' <<<"$files" |
    xargs -0 -r "$clang_format" --dry-run --Werror --ferror-limit=1 2>&1 >/dev/null); then
    echo "ok: $count C++ files in the house format"
    return 0
  fi
  complaints=$(grep -E '^[^ ].*:[0-9]+:[0-9]+: error: ' <<<"$output")
  if [ -z "$complaints" ]; then
    # It failed before judging a file: a broken .clang-format, say.
    echo "$output" >&2
    echo "FAIL: $clang_format failed" >&2
    return 1
  fi
  echo "$complaints" >&2
  unformatted=$(cut -d: -f1 <<<"$complaints" | sort -u | grep -c .)
  echo "FAIL: $unformatted of $count C++ files are not in the house format" \
    "($("$clang_format" --version)); clang-format -i puts them right" >&2
  return 1
}

self_test() {
  local output
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  cp "$(dirname "$0")/../.clang-format" "$scratch/"
  git -C "$scratch" init -q
  printf 'int Sum(int a, int b) { return a + b; }\n' >"$scratch/formatted.cpp"
  printf 'int  Twice(int a){\nreturn a*2;}\n' >"$scratch/misformatted.h"
  printf 'int  Ignored(int a){return a;}\n' >"$scratch/untracked.cpp"
  git -C "$scratch" add .clang-format formatted.cpp
  check "$scratch" >/dev/null || { echo "FAIL: self-test: a formatted file was refused" >&2; return 1; }
  git -C "$scratch" add misformatted.h
  if output=$(check "$scratch" 2>&1); then
    echo "FAIL: self-test: a misformatted file passed" >&2
    return 1
  fi
  if ! grep -q 'misformatted\.h' <<<"$output" || grep -q 'formatted\.cpp\|untracked' <<<"$output"; then
    echo "FAIL: self-test: the report does not name the misformatted file alone: $output" >&2
    return 1
  fi
  echo "ok: self-test: a misformatted tracked file is named and fails the check"
}

if [ "${1:-}" = --self-test ]; then
  self_test
else
  check "${1:-$(cd "$(dirname "$0")/.." && pwd)}"
fi
