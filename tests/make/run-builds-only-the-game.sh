#!/usr/bin/env bash
# `make run` builds the game executable and what it links, and nothing of the tests, benchmarks or
# tools: the Makefile asks for that one target, and that target's build commands touch only the
# game's own sources.
# Usage: run-builds-only-the-game.sh SOURCE_DIR BINARY_DIR
set -euo pipefail
source_dir=$1
binary_dir=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

plan=$(make -s -n -C "$source_dir" run)
builds=$(grep -E 'cmake --build' <<<"$plan" || true)
[ -n "$builds" ] || fail "make run builds nothing: $plan"
while read -r line; do
  [[ "$line" == *"--target ropeguard"* ]] || fail "make run builds more than the game: $line"
done <<<"$builds"

commands=$(ninja -C "$binary_dir" -t commands ropeguard)
grep -q -- "$source_dir/app/main.cpp" <<<"$commands" || fail "the listing does not build app/main.cpp"
for folder in tests bench tools; do
  if grep -q -- "$source_dir/$folder/" <<<"$commands"; then
    fail "building ropeguard compiles $folder/: $(grep -m1 -- "$source_dir/$folder/" <<<"$commands")"
  fi
done
echo "make run: only ropeguard and its libraries"
