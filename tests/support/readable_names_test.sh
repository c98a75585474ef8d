#!/usr/bin/env bash
# Fails when a test program lists a parameterised case whose value GoogleTest
# can only print as raw bytes ("24-byte object <...>"): give its case type a
# PrintTo.
set -uo pipefail
status=0
for program in "$@"; do
  if ! list=$("$program" --gtest_list_tests 2>/dev/null); then
    echo "$program: --gtest_list_tests failed"
    status=1
    continue
  fi
  raw=$(grep -- '-byte object <' <<<"$list")
  if [ -n "$raw" ]; then
    echo "$(basename "$program"): cases printed as raw bytes; give their type a PrintTo:"
    echo "$raw" | sed 's/ *# GetParam() = .*//' | head -5
    status=1
  fi
done
exit "$status"
