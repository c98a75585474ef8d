#!/usr/bin/env bash
# The program itself with no display at all: help, version and mistakes on
# the command line are answered without one.
#   no_display_test.sh PROGRAM
set -uo pipefail
program=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
# expect STATUS TEXT ARGS...: the exit status, and TEXT found in what it printed.
expect() {
  local want=$1 text=$2
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$tmp/out" 2>&1
  local got=$?
  if [ "$got" -ne "$want" ] || ! grep -qF -- "$text" "$tmp/out"; then
    echo "FAILED: pondrel $*: status $got (wanted $want), printed:" >&2
    cat "$tmp/out" >&2
    failures=$((failures + 1))
  fi
}
expect 2 "Usage: pondrel [options] [file.wyw]" --bogus
expect 2 "Unknown option 'bogus'" -platform xcb --bogus
expect 2 "give at most one weight file" a.wyw b.wyw
expect 0 "Usage: pondrel [options] [file.wyw]" --help
expect 0 "Pondrel " --version
[ "$failures" -eq 0 ]
