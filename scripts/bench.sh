#!/usr/bin/env bash
# Builds the benchmarks (optimised) and prints their figures. Never fails on
# a figure; the goals are in the README's performance section.
#
# The window benchmarks run twice: offscreen, and on a real X server (Xvfb
# with openbox, 1920 x 1080), whose figures include handing the pixels to a
# display. Both columns are printed side by side. Xvfb and openbox are
# packages of the benchmarks only; the bootstrap installs them here.
#   PONDREL_BENCH_DISPLAY=N  use display :N (default: the first free one)
#   PONDREL_BENCH_DIR=dir    build folder (default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh xvfb openbox python3 time || echo "(Xvfb not installed: offscreen figures only)" >&2
build=${PONDREL_BENCH_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPONDREL_TESTS=OFF > /dev/null
cmake --build "$build" --target bench_log bench_window bench_cli
echo "== bench_log"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_log" --benchmark_min_time=0.2 2>/dev/null || true
echo "== bench_cli"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_cli" 2>/dev/null || true

out=$(mktemp -d)
xvfb_pid=""; wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$out"
}
trap cleanup EXIT

echo "== bench_window (offscreen)" >&2
QT_QPA_PLATFORM=offscreen "$build/bench/bench_window" > "$out/offscreen" 2>/dev/null || true

: > "$out/x11"
if command -v Xvfb > /dev/null; then
  if [ -n "${PONDREL_BENCH_DISPLAY:-}" ]; then
    Xvfb ":$PONDREL_BENCH_DISPLAY" -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null &
    xvfb_pid=$!
    display=$PONDREL_BENCH_DISPLAY
    sleep 1
  else
    exec 3> "$out/display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
    exec 3>&-
    display=$(head -n1 "$out/display")
  fi
  if [ -n "$display" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    if command -v openbox > /dev/null; then
      DISPLAY=":$display" openbox > /dev/null 2>&1 &
      wm_pid=$!
      sleep 1
    fi
    echo "== bench_window (X server :$display)" >&2
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$build/bench/bench_window" > "$out/x11" 2>/dev/null || true
  fi
fi

echo "== bench_window"
# label <TAB> value <TAB> unit from each run, joined on the label.
awk -F'\t' '
  FNR == 1 { file++ }
  file == 1 { order[++n] = $1; off[$1] = $2; unit[$1] = $3; next }
  { x[$1] = $2; if (!($1 in off)) { order[++n] = $1; unit[$1] = $3 } }
  END {
    printf "%-62s %11s %11s\n", "", "offscreen", "X server"
    for (i = 1; i <= n; i++) {
      k = order[i]
      a = (k in off) ? off[k] : "-"; b = (k in x) ? x[k] : "-"
      printf "%-62s %11s %11s  %s\n", k, a, b, unit[k]
    }
  }' "$out/offscreen" "$out/x11"
