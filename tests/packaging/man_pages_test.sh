#!/usr/bin/env bash
# The man pages: each renders with man and groff without a warning; the options in each
# program's OPTIONS section are exactly those its --help names; the commands of quorvane-iml(1),
# quorvane-sound(1) and quorvane-replay(5) are exactly those the programs know.
# Usage: man_pages_test.sh MAN_DIR PROGRAM_DIR
set -uo pipefail
man_dir=$1
program_dir=$2
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The page as plain text, wide and without hyphenation, so that each term is whole.
render() {
  LC_ALL=C.UTF-8 MANWIDTH=200 man --no-hyphenation --no-justification -l "$1"
}

# The terms of a section of a rendered page: its lines indented by exactly seven spaces.
section_terms() {
  awk -v section="$1" '/^[A-Z]/ { inside = ($0 == section) } inside && /^       [^ ]/' |
    sed 's/^ *//'
}

# The options (-x, --word) in a text, one a line, sorted.
options() {
  grep -oE -- '(^|[^[:alnum:]-])--?[[:alpha:]][[:alnum:]-]*' | sed -E 's/^[^-]*//' | sort -u
}

# The names of a list like "show, down K, tick [N]": the first word of each item, sorted.
names() {
  tr ',' '\n' | awk 'NF { print $1 }' | sort -u
}

for page in "$man_dir"/*.[15]; do
  warnings=$(groff -ww -z -man "$page" 2>&1)
  [ -z "$warnings" ] || fail "groff warns on $(basename "$page"): $warnings"
  if ! errors=$(render "$page" 2>&1 >/dev/null) || [ -n "$errors" ]; then
    fail "man -l $(basename "$page"): $errors"
  fi
done

for page in "$man_dir"/*.1; do
  name=$(basename "$page" .1)
  from_help=$("$program_dir/$name" --help | options)
  from_page=$(render "$page" | section_terms OPTIONS | options)
  if [ -z "$from_help" ] || [ "$from_help" != "$from_page" ]; then
    fail "$name: --help names [$(echo $from_help)], the man page's OPTIONS [$(echo $from_page)]"
  else
    echo "ok: $name: $(echo $from_page)"
  fi
done

# compare WHAT EXPECTED ACTUAL: two sorted lists of names that must be the same and not empty.
compare() {
  if [ -z "$2" ] || [ "$2" != "$3" ]; then
    fail "$1: the program knows [$(echo $2)], the man page lists [$(echo $3)]"
  else
    echo "ok: $1: $(echo $3)"
  fi
}

iml_commands=$("$program_dir/quorvane-iml" --help |
  awk '$1 == "quorvane-iml" && $2 !~ /^-/ { print $2 }' | sort -u)
compare "quorvane-iml(1) COMMANDS" "$iml_commands" \
  "$(render "$man_dir/quorvane-iml.1" | section_terms COMMANDS | names)"
sound_commands=$("$program_dir/quorvane-sound" --help |
  awk '$1 == "quorvane-sound" && $2 !~ /^-/ { print $2 }' | sort -u)
compare "quorvane-sound(1) COMMANDS" "$sound_commands" \
  "$(render "$man_dir/quorvane-sound.1" | section_terms COMMANDS | names)"
# The script runner lists its commands when it meets one it does not know.
replay_commands=$(echo no-such-command | "$program_dir/quorvane-replay" - 2>&1 |
  sed 's/.*the commands are: //' | names)
compare "quorvane-replay(5) COMMANDS" "$replay_commands" \
  "$(render "$man_dir/quorvane-replay.5" | section_terms COMMANDS | names)"
exit $((failures > 0))
