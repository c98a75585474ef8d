#!/usr/bin/env bash
# Builds the Debian package pondrel_VERSION_ARCH.deb in build-package/
# (Release, no tests or benchmarks) and prints its path.
#   PONDREL_PACKAGE_DIR  build folder (default build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps (dpkg-dev) and file work out the shared-library dependencies.
scripts/bootstrap.sh dpkg-dev file
build=${PONDREL_PACKAGE_DIR:-build-package}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPONDREL_TESTS=OFF -DPONDREL_BENCH=OFF
cmake --build "$build"
(cd "$build" && cpack -G DEB)
ls "$PWD/$build"/pondrel_*.deb
