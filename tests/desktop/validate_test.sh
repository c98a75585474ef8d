#!/usr/bin/env bash
# The desktop's own checkers on the installed desktop files:
#   validate_test.sh entry FILE.desktop      desktop-file-validate, not even a hint
#   validate_test.sh metainfo FILE.xml       appstreamcli validate, no error or warning
# Exit 77 (skipped) when the checker is not installed.
set -uo pipefail
case $1 in
entry)
  command -v desktop-file-validate >/dev/null || { echo "skipped: no desktop-file-validate"; exit 77; }
  out=$(desktop-file-validate "$2" 2>&1)
  status=$?
  [ -z "$out" ] || echo "$out"
  [ "$status" -eq 0 ] && [ -z "$out" ] ;;
metainfo)
  command -v appstreamcli >/dev/null || { echo "skipped: no appstreamcli"; exit 77; }
  appstreamcli validate --no-net "$2" ;;
*)
  echo "usage: $0 entry|metainfo FILE" >&2
  exit 2 ;;
esac
