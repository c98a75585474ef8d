#!/usr/bin/env bash
# Builds the benchmarks (optimised) and prints their figures. Never fails on
# a figure; the method and the goals are in docs/performance.md.
#
# The window benchmarks run twice: offscreen, and on a real X server (Xvfb
# with openbox, 1920 x 1080), whose figures include handing the pixels to a
# display. Both columns are printed side by side. Then the key-to-pixels
# probe (bench/key_probe.c) measures the window from outside on a second
# Xvfb large enough for a 3840 x 2160 canvas: keys sent with XTEST 30 ms
# apart, the answer's pixels seen with DAMAGE, medians; start-up on the
# first server, to the first painted frame and through a normal close.
# The goals are printed as ratios of that one run. Xvfb, openbox and the X
# libraries' development files are packages of the benchmarks only; the
# bootstrap installs them here.
#   PONDREL_BENCH_DISPLAY=N  use display :N (default: the first free one)
#   PONDREL_BENCH_DIR=dir    build folder (default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh libbenchmark-dev python3 time
scripts/bootstrap.sh xvfb openbox libx11-dev libxtst-dev libxdamage-dev ||
  echo "(Xvfb or the X libraries not installed: offscreen figures only)" >&2
build=${PONDREL_BENCH_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPONDREL_TESTS=OFF -DPONDREL_BENCH=ON > /dev/null
cmake --build "$build" --target bench_log bench_window bench_cli
cmake --build "$build" --target key_probe 2>/dev/null || echo "(no key_probe: the X libraries are missing)" >&2
echo "== bench_log"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_log" --benchmark_min_time=0.2 2>/dev/null || true
echo "== bench_cli"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_cli" 2>/dev/null || true

out=$(mktemp -d)
xvfb_pid=""; wm_pid=""; big_pid=""; bigwm_pid=""
cleanup() {
  for p in "$wm_pid" "$xvfb_pid" "$bigwm_pid" "$big_pid"; do
    [ -n "$p" ] && kill "$p" 2>/dev/null || true
  done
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
    probe_display=$display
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

# ---- from outside: the key-to-pixels probe ---------------------------------
probe="$build/bench/key_probe"
[ -x "$probe" ] && [ -n "${probe_display:-}" ] || exit 0
: > "$out/probe"
tmp_start=$(mktemp -d)
cp data/table.dat "$tmp_start/"
echo "== key_probe: start-up (X server :$probe_display)" >&2
for kind in bare app; do
  DISPLAY=":$probe_display" QT_QPA_PLATFORM=xcb "$probe" --startup --runs 15 --label "start-up $kind" -- \
    "$build/bench/bench_window" --show "$kind" "$tmp_start" >> "$out/probe" 2>/dev/null || true
done
rm -rf "$tmp_start"

# A second server, large enough for a 3840 x 2160 canvas and its window.
exec 4> "$out/bigdisplay"
Xvfb -displayfd 4 -screen 0 4000x2400x24 -nolisten tcp 2>/dev/null &
big_pid=$!
for _ in $(seq 50); do [ -s "$out/bigdisplay" ] && break; sleep 0.1; done
exec 4>&-
big=$(head -n1 "$out/bigdisplay")
if [ -n "$big" ] && kill -0 "$big_pid" 2>/dev/null; then
  if command -v openbox > /dev/null; then
    DISPLAY=":$big" openbox > /dev/null 2>&1 &
    bigwm_pid=$!
    sleep 1
  fi
  echo "== key_probe: keys (X server :$big)" >&2
  for size in "1920 1080" "3840 2160"; do
    for run in "trivial Down" "editor Down,Up" "editor-scroll Down" "editor Page_Down" \
               "weight-plot Right,Left" "goal-plot Right,Left" "openings F9,F8,F10"; do
      set -- $run
      count=200
      # A page a key: the plan's 1850 days are 97 pages.
      case $1 in openings) count=60 ;; editor) [ "$2" = Page_Down ] && count=80 ;; esac
      DISPLAY=":$big" QT_QPA_PLATFORM=xcb "$probe" --label "$1 $size" --keys "$2" --count "$count" --gap 30 -- \
        "$build/bench/bench_window" --serve "$1" $size >> "$out/probe" 2>/dev/null || true
    done
  done
fi

echo "== key_probe (from outside, medians)"
awk -F'\t' '{ printf "%-70s %9s  %s\n", $1, $2, $3 }' "$out/probe"
echo "== goals as ratios of this run"
awk -F'\t' '
  { v[$1] = $2 }
  function get(k) { return (k in v) ? v[k] : 0 }
  function ratio(what, a, b, goal, unit) {
    if (get(a) > 0 && get(b) > 0)
      printf "%-70s %9.2f  %s (goal <= %s)\n", what, get(a) / get(b), unit, goal
  }
  function frame(what, a, size) {
    if (get(a) > 0) printf "%-70s %9.2f  ms (goal <= 16.7, one 60 Hz frame)\n", what, get(a)
  }
  END {
    t = "trivial 1920 1080, Down key to pixels"
    ratio("weight plot cursor move / trivial window, 1920 x 1080", "weight-plot 1920 1080, Right key to pixels", t, 3, "x")
    ratio("goal plot cursor move / trivial window, 1920 x 1080", "goal-plot 1920 1080, Right key to pixels", t, 3, "x")
    ratio("editor move within the rows / trivial window, 1920 x 1080", "editor 1920 1080, Down key to pixels", t, 3, "x")
    ratio("editor move that scrolls / trivial window, 1920 x 1080", "editor-scroll 1920 1080, Down key to pixels", t, 3, "x")
    ratio("weight plot opening / its full paint, 1920 x 1080", "openings 1920 1080, F9 key to pixels", "openings 1920 1080, F8 key to pixels", 1.2, "x")
    ratio("start-up to first painted frame / bare QMainWindow", "start-up app, start to first painted frame", "start-up bare, start to first painted frame", 1.25, "x")
    ratio("start-up through a normal close / bare QMainWindow", "start-up app, start through a normal close", "start-up bare, start through a normal close", 1.25, "x")
    n = split("editor:Down key to pixels|editor-scroll:Down key to pixels|editor:Page_Down key to pixels|weight-plot:Right key to pixels|goal-plot:Right key to pixels", runs, "|")
    for (i = 1; i <= n; i++) {
      split(runs[i], r, ":")
      big = r[1] " 3840 2160, " r[2]; small = r[1] " 1920 1080, " r[2]
      frame(r[1] " " r[2] " at 3840 x 2160", big)
      ratio(r[1] " " r[2] " at 3840 x 2160 / at 1920 x 1080", big, small, 3, "x")
    }
  }' "$out/probe"
