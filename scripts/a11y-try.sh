#!/usr/bin/env bash
# Runs Pondrel under a virtual display with the accessibility bus, on a
# sample weight file, and prints what a screen reader is told of each panel
# (scripts/a11y-tree.py). Needs Xvfb, dbus-run-session, at-spi2-core and
# python3-pyatspi (Debian: apt-get install xvfb dbus at-spi2-core python3-pyatspi).
#   A11Y_DISPLAY  the virtual display's number (default 99)
#   PONDREL_BIN   the program (default build/src/app/pondrel)
# Arguments: the panels to show after the sample file is open (default:
# analysis weight-plot goal-plot editor file-info).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${PONDREL_BIN:-$repo/build/src/app/pondrel}
display=:${A11Y_DISPLAY:-99}
[ -x "$bin" ] || { echo "a11y-try: no program at $bin (build first: ./test.sh)" >&2; exit 1; }
launcher=""
for candidate in "$(command -v at-spi-bus-launcher || true)" /usr/libexec/at-spi-bus-launcher \
                 /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  if [ -n "$candidate" ] && [ -x "$candidate" ]; then launcher=$candidate; break; fi
done
[ -n "$launcher" ] || { echo "a11y-try: at-spi-bus-launcher not found (install at-spi2-core)" >&2; exit 1; }
[ $# -gt 0 ] || set -- analysis weight-plot goal-plot editor file-info

# A start-up folder with the table, one sample file and a recent list naming it.
home=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
cp "$repo/data/table.dat" "$home/"
printf '0,1,5,6,30\r\n9,1,1996\r\n160\r\n3,1,1997\r\n150\r\n3\r\n1,160\r\n8,158.5\r\n15,157\r\n' >"$home/sample.wyw"
printf '"%s"\r\n""\r\n""\r\n""\r\n' "$home/sample.wyw" >"$home/weight.ini"

Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1

cd "$home"
DISPLAY=$display QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 dbus-run-session -- bash -c '
  "$1" --launch-immediately >/dev/null 2>&1 &
  sleep 1
  "$2" >/dev/null 2>&1 &
  app=$!
  /usr/bin/python3 "$3" "${@:4}"
  status=$?
  kill "$app" 2>/dev/null
  exit $status
' a11y "$launcher" "$bin" "$repo/scripts/a11y-tree.py" open "$@"
