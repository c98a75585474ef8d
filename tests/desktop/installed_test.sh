#!/usr/bin/env bash
# The installed layout as the pondrel command finds it: installed under a
# scratch prefix, the command in bin/ starts the program from libexec/pondrel/
# with the data from share/pondrel/, typed in any folder.
#   installed_test.sh BUILD-FOLDER VERSION
set -uo pipefail
build=$1 version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then :; else echo "FAILED: $1" >&2; failures=$((failures + 1)); fi
}
cmake --install "$build" --prefix "$tmp/usr" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; exit 1; }
check "the command is in bin/" [ -x "$tmp/usr/bin/pondrel" ]
check "the program is in libexec/pondrel/" [ -x "$tmp/usr/libexec/pondrel/pondrel" ]
check "no other launcher" [ ! -e "$tmp/usr/bin/pondrel-launch" ]

mkdir -p "$tmp/home" "$tmp/elsewhere"
cd "$tmp/elsewhere" || exit 1
run() { env -i PATH=/usr/bin:/bin HOME="$tmp/home" "$tmp/usr/bin/pondrel" "$@" >"$tmp/out" 2>&1; status=$?; }
run --version
check "--version answered by the program" [ "$status" -eq 0 ] && check "version $version" grep -qx "Pondrel $version" "$tmp/out"
check "--version prepares nothing" [ -z "$(ls -A "$tmp/home")" ]
# No display: the folder is prepared from share/pondrel, then the mistake refused.
run --bogus
check "a mistake is refused with status 2" [ "$status" -eq 2 ]
check "with the usage" grep -q "^Usage: pondrel \[options\] \[file.wyw\]" "$tmp/out"
check "the delivered table found" cmp -s "$tmp/usr/share/pondrel/table.dat" "$tmp/home/.local/share/pondrel/table.dat"
[ "$failures" -eq 0 ]
