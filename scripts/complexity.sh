#!/usr/bin/env bash
# A report of the code's size and branching, not a gate (it always exits 0):
# files over 500 lines, functions over 80 lines or over a cyclomatic
# complexity of 25, then the longest and most branching functions.
# Complexity is pmccabe's modified McCabe number (a switch counts once).
# Usage: scripts/complexity.sh [folder ...]        (default folders: src)
#   PONDREL_TOP  how many functions each top list shows (default 15)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh pmccabe

folders=("$@")
[ ${#folders[@]} -eq 0 ] && folders=(src)
top=${PONDREL_TOP:-15}
max_file_lines=500
max_function_lines=80
max_complexity=25

mapfile -t files < <(find "${folders[@]}" -name '*.cpp' -o -name '*.h' | sort)
if [ ${#files[@]} -eq 0 ]; then
  echo "complexity: no C++ file in ${folders[*]}" >&2
  exit 0
fi

# pmccabe's columns: modified McCabe, traditional McCabe, statements, first
# line, lines, "file(line): function". It reads C++ nearly, not exactly: a
# lambda is counted with the function it is written in, and a class in a
# header can read as one long function, so only .cpp files are measured.
mapfile -t sources < <(printf '%s\n' "${files[@]}" | grep '\.cpp$' || true)
# It cannot read a nested namespace name ("namespace pondrel::cli {") and
# passes over such a file without a word, so it measures copies in which
# each is opened and closed a level at a time (on the same lines).
measured=$(mktemp -d)
trap 'rm -rf "$measured"' EXIT
for f in "${sources[@]}"; do
  mkdir -p "$measured/$(dirname "$f")"
  sed -E -e ':open' -e 's/^namespace ([A-Za-z_0-9 {]+)::/namespace \1 { namespace /' -e 't open' \
    -e ':close' -e 's#^(\}+)(\s*// namespace [A-Za-z_0-9 ]+)::#\1}\2 #' -e 't close' "$f" >"$measured/$f"
done
table=$(cd "$measured" && pmccabe "${sources[@]}" 2>/dev/null | sort -t$'\t' -k1,1nr || true)

echo "== Files over $max_file_lines lines"
wc -l "${files[@]}" | awk -v max="$max_file_lines" '$2 != "total" && $1 > max { printf "%6d  %s\n", $1, $2 }' |
  sort -rn
echo
echo "== Functions over $max_function_lines lines or a complexity over $max_complexity"
echo "complexity  lines  function"
awk -F'\t' -v lines="$max_function_lines" -v cc="$max_complexity" \
  '$5 > lines || $1 > cc { printf "%10d %6d  %s\n", $1, $5, $6 }' <<<"$table"
echo
echo "== The $top most branching functions"
echo "complexity  lines  function"
awk -F'\t' -v top="$top" 'NR <= top { printf "%10d %6d  %s\n", $1, $5, $6 }' <<<"$table"
echo
echo "== The $top longest functions"
echo "complexity  lines  function"
sort -t$'\t' -k5,5nr <<<"$table" | awk -F'\t' -v top="$top" 'NR <= top { printf "%10d %6d  %s\n", $1, $5, $6 }'
echo
awk -F'\t' -v lines="$max_function_lines" -v cc="$max_complexity" \
  '{ n++ } $5 > lines || $1 > cc { over++ } END { printf "complexity: %d functions, %d over a limit\n", n, over }' <<<"$table"
exit 0
