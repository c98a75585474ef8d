#!/usr/bin/env bash
# Builds the Debian package the Debian way (dpkg-buildpackage -b over
# debian/, with Debian's hardening flags; no tests or benchmarks) in a copy of
# the sources under build-package/, so nothing is written beside this folder,
# and prints the path of pondrel_VERSION_ARCH.deb. The .changes file for
# lintian is beside it.
#   PONDREL_PACKAGE_DIR  build folder (default build-package)
#   PONDREL_JOBS         parallel jobs (default: one per processor)
set -euo pipefail
cd "$(dirname "$0")/.."
# debian/control's Build-Depends (the program's build packages, bootstrap's
# own list, and debhelper) and build-essential, which every Debian build
# depends on unsaid.
scripts/bootstrap.sh build-essential dpkg-dev debhelper
build=${PONDREL_PACKAGE_DIR:-build-package}
rm -rf -- "$build"
mkdir -p -- "$build/pondrel"
# The sources as they are, without build folders (git's view when there is one).
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf - | tar -xf - -C "$build/pondrel"
else
  tar --exclude="./build*" --exclude="./obj-*" -cf - . | tar -xf - -C "$build/pondrel"
fi
(cd "$build/pondrel" && dpkg-buildpackage -b -us -uc -j"${PONDREL_JOBS:-auto}")
ls "$PWD/$build"/pondrel_*.deb
