#!/usr/bin/env bash
# tools/run without a display, against its own simulator and against a
# simulator started apart standing in for a real device (--port), and the
# ports it refuses. After each run nothing of its Wine prefix may be left.
#
#   run_test.sh SOURCE_ROOT    (needs the native and the windows builds)
set -uo pipefail
root=$1
cd "$root"
source tools/lib/processes.sh
export VQ8_RUN_NO_BUILD=1
# A prefix of the test's own, made afresh: the first run on a new prefix.
export VQ8_RUN_PREFIX=$root/build/wine/run-test
rm -rf "$VQ8_RUN_PREFIX" "$VQ8_RUN_PREFIX".*
unset DISPLAY
scratch=$(mktemp -d)
failures=0
apart_pid=""
holder_pid=""
cleanup() {
  [ -z "$holder_pid" ] || kill "$holder_pid" 2>/dev/null
  [ -z "$apart_pid" ] || { kill "$apart_pid" 2>/dev/null; wait "$apart_pid" 2>/dev/null; }
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# run_case NAME EXPECTED_STATUS ARGUMENTS...: tools/run's output in $scratch/NAME.
run_case() {
  local name=$1 expected=$2 status
  shift 2
  tools/run "$@" </dev/null >"$scratch/$name" 2>&1
  status=$?
  [ "$status" -eq "$expected" ] || { fail "$name: exit $status, not $expected"; tail -20 "$scratch/$name"; }
  local left
  left=$(prefix_processes "$VQ8_RUN_PREFIX")
  [ -z "$left" ] || fail "$name: Wine processes of its prefix left: $left"
}

# expect_line NAME TEXT: the output holds this whole line.
expect_line() {
  grep -qxF -- "$2" "$scratch/$1" || { fail "$1: no line \"$2\""; cat "$scratch/$1"; }
}

# The refusals: one line naming the device and the reason, before anything starts.
# A terminal that another program holds with the exclusive lock, as the
# POSIX serial backend does; one process, so that nothing outlives its kill.
python3 -c 'import fcntl, os, pty, time
master, slave = pty.openpty()
fcntl.flock(slave, fcntl.LOCK_EX)
print(os.ttyname(slave), flush=True)
time.sleep(600)' >"$scratch/held-terminal" &
holder_pid=$!
for _ in $(seq 100); do [ -s "$scratch/held-terminal" ] && break; sleep 0.05; done
held=$(head -n 1 "$scratch/held-terminal")
while read -r name device reason; do
  run_case "refuse-$name" 2 --port "$device"
  expect_line "refuse-$name" "tools/run: $device: $reason"
  [ "$(wc -l <"$scratch/refuse-$name")" -eq 1 ] || fail "refuse-$name: more than one line"
done <<EOF2
missing /dev/no-such-tty no such device
regular-file $root/README.md not a terminal (a serial device is one)
not-a-terminal /dev/null not a terminal (a serial device is one)
held $held held by another program
EOF2
kill "$holder_pid" 2>/dev/null
wait "$holder_pid" 2>/dev/null
holder_pid=""
run_case bad-port-name 2 --port-name LPT1
expect_line bad-port-name "tools/run: LPT1: not a port name (COM1 to COM999)"

# With its own simulator, on the fresh prefix: the fifteen fields and a picture.
run_case simulator 0
for line in "Converter: VQ8" "Firmware: 1.03" "Serial number: 100001" "Output: Passive 4 to 20 mA" \
  "Probe: pH" "Calibration: 2024-03-15" "Damping: 0" "Offset: 0.000" "Slope: -59.160" "Depth: 0.000" \
  "Min: 0.00" "Max: 14.00" "Voltage: 0.000" "Value: 7.00" "Ratio: 50.00" \
  "Screenshot: build/screenshots/main-window.png"; do
  expect_line simulator "$line"
done
picture=build/screenshots/main-window.png
[ "$(identify -format '%m %w' "$picture" 2>/dev/null | cut -d' ' -f1)" = PNG ] || fail "simulator: $picture is no PNG"

# A simulator started apart stands in for a real device: its own values come back.
build/native/vq8sim --no-stdin --set serial=424242 --set damping=5 --set firmware=2.07 --set output=1 --set probe=2 \
  --set date=2025-11-04 --set offset=1.2345 --set slope=-57.5 --set min=-1.25 --set max=99.995 >"$scratch/apart" 2>&1 </dev/null &
apart_pid=$!
for _ in $(seq 100); do [ -s "$scratch/apart" ] && break; sleep 0.05; done
terminal=$(head -n 1 "$scratch/apart")
run_case device 0 --port "$terminal" --port-name COM7
expect_line device "$terminal offered to the tool as COM7"
expect_line device "Serial number: 424242"
expect_line device "Damping: 5"
expect_line device "Firmware: 2.07"
kill -0 "$apart_pid" 2>/dev/null || fail "device: the simulator started apart ended"
grep -q "Simulated transmitter" "$scratch/device" && fail "device: a simulator of its own started"
# vq8ctl read prints the window's texts of the same device (the live values move on).
build/native/vq8ctl read --no-history --port "$terminal" </dev/null >"$scratch/ctl-read" 2>&1 || fail "vq8ctl read: exit $?"
window_fields=$(grep -E '^(Converter|Firmware|Serial number|Output|Probe|Calibration|Damping|Offset|Slope|Depth|Min|Max): ' "$scratch/device")
ctl_fields=$(head -n 12 "$scratch/ctl-read")
[ "$window_fields" = "$ctl_fields" ] || fail "vq8ctl read's fields differ from the window's:
$window_fields
---
$ctl_fields"

# tools/run's own simulators (other tests run theirs side by side).
own=$(pgrep -f -x "$root/build/native/vq8sim --no-stdin --trace")
[ -z "$own" ] || fail "simulators of tools/run left running: $own"
echo "$failures failed"
[ "$failures" -eq 0 ]
