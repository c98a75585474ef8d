#!/usr/bin/env bash
# Builds Pondrel and runs every test headless. Exits non-zero on any failure,
# and also when no test was found (a build folder configured without tests).
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap.sh libgtest-dev libgmock-dev bash-completion
build=${PONDREL_BUILD_DIR:-build}
# No benchmarks: scripts/bench.sh builds and runs them.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPONDREL_TESTS=ON -DPONDREL_BENCH=OFF
cmake --build "$build"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)"
