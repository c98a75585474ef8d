#!/usr/bin/env bash
# Builds Pondrel and pondrel-cli, then starts Pondrel in its start-up folder.
# The program reads table.dat, weight.hlp and weight.ini from the folder it
# is started in: the delivered table and help are copied there when missing or changed,
# weight.ini (the recent-file list) is left as the user has it.
#   PONDREL_HOME  start-up folder (default $XDG_DATA_HOME/pondrel or ~/.local/share/pondrel)
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

"$repo/scripts/bootstrap.sh"
# Only the program: the tests and benchmarks are ./test.sh's and scripts/bench.sh's.
cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPONDREL_TESTS=OFF -DPONDREL_BENCH=OFF >/dev/null
cmake --build "$repo/build" --target pondrel pondrel-cli

# The same pondrel command the installed program uses.
PONDREL_DATA_DIR="$repo/data" PONDREL_BIN="$repo/build/src/app/pondrel" \
  exec "$repo/scripts/pondrel" "$@"
