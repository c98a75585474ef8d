#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over every source file of the
# build's compile_commands.json that lies in the given folders, and prints
# each warning once, then the count by check. A report: exits 0 whatever it
# finds, unless --gate is given, which exits 1 on any warning.
# Usage: scripts/tidy.sh [--gate] [folder ...]     (default folders: src)
#   PONDREL_BUILD_DIR  the build whose compile commands are used (default build;
#                      configured and built first, so generated headers exist)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

gate=0
if [ "${1:-}" = "--gate" ]; then
  gate=1
  shift
fi
folders=("$@")
[ ${#folders[@]} -eq 0 ] && folders=(src)

scripts/bootstrap.sh clang-tidy
build=${PONDREL_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" >/dev/null

# The translation units of the chosen folders; generated ones (moc) are not ours.
files=$(python3 - "$build/compile_commands.json" "$repo" "${folders[@]}" <<'EOF'
import json, os, sys
commands, repo, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
roots = [os.path.join(repo, f.rstrip('/')) + '/' for f in folders]
seen = set()
for entry in json.load(open(commands)):
    path = os.path.normpath(os.path.join(entry['directory'], entry['file']))
    if any(path.startswith(r) for r in roots) and path not in seen:
        seen.add(path)
        print(path)
EOF
)
if [ -z "$files" ]; then
  echo "tidy: no source file of ${folders[*]} in $build/compile_commands.json" >&2
  exit 1
fi

out=$(mktemp)
trap 'rm -f "$out"' EXIT
# clang-tidy exits non-zero on warnings promoted to errors and on files it
# cannot parse; both show in its output, which is what is read here.
echo "$files" | xargs -P "${PONDREL_JOBS:-$(nproc)}" -n 4 \
  clang-tidy -p "$build" --quiet 2>/dev/null >"$out" || true

# A header's warning comes once for each file that includes it.
warnings=$(grep -E '^/.*: (warning|error): ' "$out" | sed "s|^$repo/||" | sort -u || true)
if [ -n "$warnings" ]; then
  echo "$warnings"
  echo
fi
count=$(printf '%s' "$warnings" | grep -c . || true)
echo "clang-tidy: $count warnings in $(echo "$files" | wc -l) files of ${folders[*]}"
if [ "$count" -gt 0 ]; then
  printf '%s\n' "$warnings" | grep -oE '\[[a-z0-9.-]+(,[a-z0-9.-]+)*\]$' | sort | uniq -c | sort -rn
fi
[ "$gate" -eq 1 ] && [ "$count" -gt 0 ] && exit 1
exit 0
