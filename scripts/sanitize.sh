#!/usr/bin/env bash
# Builds every test once more with AddressSanitizer and
# UndefinedBehaviorSanitizer (float-to-integer overflow included, which
# GCC leaves out of "undefined") and runs them headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh libgtest-dev libgmock-dev
build=${PONDREL_ASAN_DIR:-build-asan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPONDREL_SANITIZE=ON -DPONDREL_BENCH=OFF
cmake --build "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
