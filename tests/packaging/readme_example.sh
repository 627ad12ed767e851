# Sourced by the tests of installed programs: runs the README's quorvane-replay example with
# the installed program, and checks that its output begins as the README shows.
#
# readme_example_passes README BIN_DIR: runs the example's command (the line after "$ " that
# pipes a script into quorvane-replay) from a scratch folder, with BIN_DIR first on PATH, so
# that the program is found there and nothing of the source or build tree is at hand.
readme_example_passes() {
  local readme=$1 bin_dir=$2
  local command expected found output scratch
  local example='^\$ printf .*quorvane-replay'
  command=$(grep -m1 -E "$example" "$readme" | sed -E 's/^\$ //; s#build/bin/##')
  # The README shortens the output with "...}"; what it shows is a prefix.
  expected=$(grep -m1 -A1 -E "$example" "$readme" | tail -n 1 | sed 's/\.\.\.}$//')
  if [ -z "$command" ] || [ -z "$expected" ]; then
    echo "FAIL: no quorvane-replay example in $readme" >&2
    return 1
  fi
  scratch=$(mktemp -d)
  found=$(cd "$scratch" && PATH="$bin_dir:$PATH" command -v quorvane-replay)
  output=$(cd "$scratch" && PATH="$bin_dir:$PATH" bash -c "$command" 2>&1)
  rm -rf "$scratch"
  if [ "$found" != "$bin_dir/quorvane-replay" ]; then
    echo "FAIL: quorvane-replay found at '$found', not in $bin_dir" >&2
    return 1
  fi
  if [[ "$output" != "$expected"* ]]; then
    echo "FAIL: $command printed:" >&2
    echo "$output" >&2
    echo "expected it to begin with: $expected" >&2
    return 1
  fi
  echo "ok: the README's example with $found: $output"
}
