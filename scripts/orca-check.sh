#!/usr/bin/env bash
# Checks what a blind user hears: runs Pondrel under the Orca screen reader
# on a virtual display and drives it by keys (scripts/orca_check.py), then
# fails when Orca did not say what each step must say. No audio: Orca's
# speech goes through speech-dispatcher's dummy output, and what Orca said
# is read from its debug log.
#   PONDREL_BIN      the program (default build/src/app/pondrel)
#   ORCA_CHECK_KEEP  a folder to keep the logs in (default: removed)
# Needs (Debian): orca xvfb openbox xdotool at-spi2-core speech-dispatcher
# speech-dispatcher-audio-plugins
# dbus-x11 x11-utils; .ci/run installs them through scripts/bootstrap.sh.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${PONDREL_BIN:-$repo/build/src/app/pondrel}
[ -x "$bin" ] || { echo "orca-check: no program at $bin (build first: ./test.sh)" >&2; exit 1; }
for tool in orca Xvfb openbox xdotool speech-dispatcher dbus-launch xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "orca-check: $tool is missing (scripts/bootstrap.sh installs it)" >&2; exit 1; }
done
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && { launcher=$candidate; break; }
done
[ -n "$launcher" ] || { echo "orca-check: at-spi-bus-launcher not found (install at-spi2-core)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  local status=$?
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  if [ -n "${ORCA_CHECK_KEEP:-}" ]; then
    mkdir -p "$ORCA_CHECK_KEEP" && cp -r "$work"/. "$ORCA_CHECK_KEEP"/ 2>/dev/null || true
  elif [ $status -ne 0 ] && [ -f "$work/orca.log" ]; then
    echo "orca-check: the last things Orca said:" >&2
    grep -a "SPEECH OUTPUT" "$work/orca.log" | tail -n 25 | sed 's/{.*//' >&2 || true
  fi
  rm -rf "$work"
  exit $status
}
trap cleanup EXIT

# Everything in its own home, runtime folder and session bus.
mkdir -p "$work/home" "$work/runtime" "$work/speech" "$work/start"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
export XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache
unset QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON

wait_for() {  # seconds, description, command...
  local seconds=$1 what=$2; shift 2
  local end=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $end ] || { echo "orca-check: timed out waiting for $what" >&2; return 1; }
    sleep 0.1
  done
}

# The virtual display takes the first free number and writes it down.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for 20 "the virtual display" grep -q . "$work/display"
export DISPLAY=:$(head -n 1 "$work/display")
wait_for 20 "the virtual display" xdpyinfo
eval "$(dbus-launch --sh-syntax)"
export DBUS_SESSION_BUS_ADDRESS
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
"$launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
pids+=($!)
wait_for 20 "the accessibility bus" dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.a11y.Bus.GetAddress

# speech-dispatcher with only the dummy output module, its sound going to
# libao's null driver: nothing is played.
cat >"$work/speech/speechd.conf" <<'EOF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "libao"
EOF
echo "default_driver=null" >"$HOME/.libao"
speech-dispatcher -s -t 0 -c unix_socket -C "$work/speech" -S "$work/speechd.sock" -L "$work" >"$work/speechd.out" 2>&1 &
pids+=($!)
export SPEECHD_ADDRESS=unix_socket:$work/speechd.sock
wait_for 20 "speech-dispatcher" test -S "$work/speechd.sock"

/usr/bin/python3 "$repo/scripts/orca_line_log.py" "$work/orca.log" --replace >"$work/orca.out" 2>&1 &
pids+=($!)
wait_for 40 "Orca" grep -aq "SPEECH OUTPUT: 'Screen reader on.'" "$work/orca.log"

# The start-up folder: the standard table and a plan around today, with
# weights on plan days 1, 8 and 15 (today).
start=$(date -d "-14 days" +%Y-%m-%d)
goal=$(date -d "$start +180 days" +%Y-%m-%d)
cp "$repo/data/table.dat" "$repo/data/weight.hlp" "$work/start/"
{
  printf '0,1,5,6,30\r\n'
  printf '%d,%d,%d\r\n' "$(date -d "$start" +%-m)" "$(date -d "$start" +%-d)" "$(date -d "$start" +%Y)"
  printf '160\r\n'
  printf '%d,%d,%d\r\n' "$(date -d "$goal" +%-m)" "$(date -d "$goal" +%-d)" "$(date -d "$goal" +%Y)"
  printf '150\r\n3\r\n1,160\r\n8,158.5\r\n15,157\r\n'
} >"$work/start/sample.wyw"

(cd "$work/start" && exec "$bin" >"$work/pondrel.log" 2>&1) &
pids+=($!)

/usr/bin/python3 "$repo/scripts/orca_check.py" "$work/orca.log" "$work/start/sample.wyw" "$start"
