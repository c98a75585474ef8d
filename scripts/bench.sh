#!/usr/bin/env bash
# Builds the benchmarks (optimised) and prints their figures. Never fails on
# a figure; the goals are in the README's performance section.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
build=${PONDREL_BENCH_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPONDREL_TESTS=OFF > /dev/null
cmake --build "$build" --target bench_log bench_window bench_cli
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
echo "== bench_log"
"$build/bench/bench_log" --benchmark_min_time=0.2 2>/dev/null || true
echo "== bench_window"
"$build/bench/bench_window" 2>/dev/null || true
echo "== bench_cli"
"$build/bench/bench_cli" 2>/dev/null || true
