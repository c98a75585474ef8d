#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# on a seed corpus made of the test fixtures and the delivered data.
# Usage: scripts/fuzz.sh [seconds-per-target]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/bootstrap.sh clang libclang-rt-14-dev
out=${PONDREL_FUZZ_DIR:-build-fuzz}
mkdir -p "$out"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -Isrc)
status=0
for target in weight_file std_table settings csv typed_weight; do
  extra=()
  # The CSV reading of pondrel-cli, over libcsv.
  [ "$target" = csv ] && extra=(src/cli/csv_text.cpp src/cli/columns.cpp src/cli/column_names.cpp src/cli/weight_cells.cpp -lcsv)
  # The weight editor's parser and key filter, without its panel.
  [ "$target" = typed_weight ] && extra=(src/draw/canvas_routines.cpp src/draw/palette.cpp src/panels/editor_rules.cpp)
  clang++ "${flags[@]}" src/log/*.cpp "fuzz/fuzz_$target.cpp" "${extra[@]}" -o "$out/fuzz_$target"
  corpus="$out/corpus_$target"
  mkdir -p "$corpus" "$out/crashes_$target"
  case $target in
    weight_file) cp tests/fixtures/*.wyw "$corpus"/ 2>/dev/null || true ;;
    std_table) cp data/table.dat tests/fixtures/*.dat "$corpus"/ ;;
    csv) cp tests/fixtures/cli/*.csv tests/fixtures/exports/*.csv tests/fixtures/exports/*.txt "$corpus"/ ;;
    typed_weight) printf '150.5' > "$corpus/seed1"; printf '200,5' > "$corpus/seed2"; printf '1.2.5' > "$corpus/seed3"; printf '0.00000000000000000001' > "$corpus/seed4" ;;
    settings) cp tests/fixtures/*.ini "$corpus"/ 2>/dev/null || true; printf '"/a/b.wyw"\r\n\r\n' > "$corpus/seed.ini" ;;
  esac
  echo "Fuzzing $target for ${seconds}s"
  if ! "$out/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -artifact_prefix="$out/crashes_$target/" "$corpus" > "$out/fuzz_$target.log" 2>&1; then
    echo "fuzz_$target found a problem:"; tail -n 40 "$out/fuzz_$target.log"; status=1
  else
    grep -E '^(#[0-9]+ +DONE|Done)' "$out/fuzz_$target.log" | tail -n 1 || true
  fi
done
exit $status
