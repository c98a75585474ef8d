#!/usr/bin/env bash
# The pondrel command as a user meets it: launch_test.sh CASE, where CASE is one of
#   fresh     first start fills the start-up folder; arguments reach the program
#   info      --help and --version reach the program with nothing made or copied
#   readonly  a read-only start-up folder with current files still starts;
#             with a stale file it fails with one sentence (skipped as root)
#   xdg       XDG_DATA_HOME is used when absolute and ignored when relative
#   errors    missing pieces give one sentence, also in a message box when
#             no terminal shows it
# Exit 77 means skipped.
set -uo pipefail
launcher=$(readlink -f "$(dirname "$0")/../../scripts/pondrel")
data=$(readlink -f "$(dirname "$0")/../../data")
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
failures=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then :; else echo "FAILED: $1" >&2; failures=$((failures + 1)); fi
}

# A stand-in for the program: records where it was started and with what.
fake=$tmp/fake-pondrel
cat >"$fake" <<'SH'
#!/usr/bin/env bash
{ pwd; printf '%s\n' "$@"; } >"$PONDREL_TEST_RECORD"
SH
chmod +x "$fake"
export PONDREL_TEST_RECORD=$tmp/record PONDREL_BIN=$fake PONDREL_DATA_DIR=$data
unset PONDREL_HOME XDG_DATA_HOME DISPLAY WAYLAND_DISPLAY

# run ARGS...: the launcher with stderr kept in $tmp/err, status in $status.
run() { "$launcher" "$@" 2>"$tmp/err"; status=$?; }
one_sentence() {
  [ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -q '^pondrel: Pondrel cannot start: .*\.$' "$tmp/err" &&
    ! grep -q -E '^(cp|mkdir|mv|cd):' "$tmp/err"
}

case ${1:-} in
fresh)
  export HOME=$tmp/home
  mkdir -p "$tmp/work/plans"
  cd "$tmp/work" || exit 1
  run plans/may.wyw
  home=$HOME/.local/share/pondrel
  check "starts" [ "$status" -eq 0 ]
  check "no messages" [ ! -s "$tmp/err" ]
  check "table copied" cmp -s "$data/table.dat" "$home/table.dat"
  check "help copied" cmp -s "$data/weight.hlp" "$home/weight.hlp"
  check "started in the start-up folder" [ "$(sed -n 1p "$tmp/record")" = "$home" ]
  check "relative file made absolute" [ "$(sed -n 2p "$tmp/record")" = "$tmp/work/plans/may.wyw" ]
  # Options and absolute paths pass unchanged; after -- every argument is a file.
  run -reverse /x/a.wyw -- -b.wyw
  check "options and absolute paths unchanged" \
    [ "$(sed -n '2,5p' "$tmp/record" | paste -sd' ')" = "-reverse /x/a.wyw -- $tmp/work/-b.wyw" ]
  # The user's settings are left alone; a changed table is put right.
  echo "kept" >"$home/weight.ini"
  echo "damaged" >"$home/table.dat"
  "$launcher" 2>"$tmp/err"
  check "settings untouched" [ "$(cat "$home/weight.ini")" = kept ]
  check "changed table replaced" cmp -s "$data/table.dat" "$home/table.dat"
  ;;
info)
  export HOME=$tmp/home
  mkdir -p "$HOME" "$tmp/work"
  cd "$tmp/work" || exit 1
  for args in "--help" "--version" "-h" "-v" "plan.wyw --help-all"; do
    # shellcheck disable=SC2086  # each entry is a word list
    run $args
    check "$args: program answers" [ "$status" -eq 0 ]
    check "$args: started where the user is" [ "$(sed -n 1p "$tmp/record")" = "$tmp/work" ]
    check "$args: arguments unchanged" [ "$(sed -n '2,$p' "$tmp/record" | paste -sd' ')" = "$args" ]
    check "$args: nothing made in the home folder" [ -z "$(ls -A "$HOME")" ]
  done
  # After --, --help names a file: the program starts as usual.
  run -- --help
  check "-- --help starts in the start-up folder" [ "$(sed -n 1p "$tmp/record")" = "$HOME/.local/share/pondrel" ]
  ;;
readonly)
  home=$tmp/start
  export PONDREL_HOME=$home
  "$launcher" 2>"$tmp/err" || { echo "FAILED: first start" >&2; exit 1; }
  chmod a-w "$home"
  if touch "$home/probe" 2>/dev/null; then
    echo "skipped: a read-only folder is still writable for this user (root)"
    exit 77
  fi
  touch -d '2000-01-01' "$home/table.dat"
  run
  check "read-only folder with current files starts" [ "$status" -eq 0 ]
  check "no messages" [ ! -s "$tmp/err" ]
  check "current files not copied again" [ "$(date -r "$home/table.dat" +%Y)" = 2000 ]
  chmod u+w "$home" && echo "stale" >"$home/weight.hlp" && chmod a-w "$home"
  rm -f "$tmp/record"
  run
  check "stale file in a read-only folder fails" [ "$status" -ne 0 ]
  check "program not started" [ ! -e "$tmp/record" ]
  check "one sentence that names the folder and the fix" one_sentence
  check "message says how to fix it" grep -q "make that folder writable" "$tmp/err"
  check "no half-copied file left" [ -z "$(ls -A "$home" | grep '\.new$')" ]
  ;;
xdg)
  export HOME=$tmp/home
  mkdir -p "$tmp/cwd"
  cd "$tmp/cwd" || exit 1
  XDG_DATA_HOME=relative/data run
  check "relative XDG_DATA_HOME: starts" [ "$status" -eq 0 ]
  check "relative XDG_DATA_HOME ignored" [ "$(sed -n 1p "$tmp/record")" = "$HOME/.local/share/pondrel" ]
  check "nothing made under the relative path" [ ! -e "$tmp/cwd/relative" ]
  XDG_DATA_HOME=$tmp/xdg run
  check "absolute XDG_DATA_HOME used" [ "$(sed -n 1p "$tmp/record")" = "$tmp/xdg/pondrel" ]
  check "files copied there" cmp -s "$data/table.dat" "$tmp/xdg/pondrel/table.dat"
  XDG_DATA_HOME=$tmp/xdg PONDREL_HOME=$tmp/own run
  check "PONDREL_HOME wins" [ "$(sed -n 1p "$tmp/record")" = "$tmp/own" ]
  ;;
errors)
  export HOME=$tmp/home
  mkdir -p "$tmp/nodata"
  PONDREL_DATA_DIR=$tmp/nodata run
  check "missing data: fails" [ "$status" -ne 0 ]
  check "missing data: one sentence" one_sentence
  check "missing data: names the file" grep -q "$tmp/nodata/table.dat" "$tmp/err"
  PONDREL_BIN=$tmp/no-such-program run
  check "missing program: one sentence" one_sentence
  mkdir -p "$tmp/locked" && echo "a file" >"$tmp/locked/file"
  PONDREL_HOME=$tmp/locked/file/pondrel run
  check "start-up folder cannot be made: one sentence" one_sentence
  # Started from a menu: no terminal, a display. The first message-box
  # program found shows the same sentence.
  mkdir -p "$tmp/tools"
  for tool in zenity kdialog notify-send xmessage; do
    printf '#!/bin/sh\nprintf "%%s\\n" "%s" "$@" >>"%s"\n' "$tool" "$tmp/shown" >"$tmp/tools/$tool"
    chmod +x "$tmp/tools/$tool"
  done
  DISPLAY=:99 PATH=$tmp/tools:$PATH PONDREL_DATA_DIR=$tmp/nodata run
  check "message box shown" [ "$(sed -n 1p "$tmp/shown" 2>/dev/null)" = zenity ]
  check "message box has the sentence" grep -q "Pondrel cannot start: the delivered file $tmp/nodata/table.dat" "$tmp/shown"
  ;;
*)
  echo "usage: $0 fresh|info|readonly|xdg|errors" >&2
  exit 2 ;;
esac
[ "$failures" -eq 0 ]
