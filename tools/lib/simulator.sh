# The simulated transmitter behind a COM port of a Wine prefix, for the
# scripts: start_simulator starts it on a new pseudo-terminal and waits for
# the terminal's path; link_com_port points a COM port of WINEPREFIX at it.

# start_simulator OUTPUT ERRORS [OPTIONS...]: build/native/vq8sim (or
# $VQ8_SIMULATOR) with its output and errors in those files (the same file
# for both is fine); sets SIMULATOR_PID and SIMULATOR_TERMINAL.
start_simulator() {
  local output=$1 errors=$2 simulator=${VQ8_SIMULATOR:-$root/build/native/vq8sim} _
  shift 2
  SIMULATOR_TERMINAL=""
  [ -x "$simulator" ] || { echo "$simulator is not built" >&2; return 1; }
  # With SIMULATOR_INPUT (a FIFO, say) it takes control lines from there.
  local input=${SIMULATOR_INPUT:-/dev/null}
  [ -n "${SIMULATOR_INPUT:-}" ] || set -- --no-stdin "$@"
  if [ "$errors" = "$output" ]; then
    "$simulator" "$@" >"$output" 2>&1 <"$input" &
  else
    "$simulator" "$@" >"$output" 2>"$errors" <"$input" &
  fi
  SIMULATOR_PID=$!
  # Its first line names the terminal.
  for _ in $(seq 100); do
    SIMULATOR_TERMINAL=$(head -n 1 "$output" 2>/dev/null || true)
    [ -n "$SIMULATOR_TERMINAL" ] && return 0
    kill -0 "$SIMULATOR_PID" 2>/dev/null || break
    sleep 0.05
  done
  echo "the simulator did not start" >&2
  [ "$errors" = "$output" ] || cat "$errors" >&2
  stop_simulator
  return 1
}

stop_simulator() {
  [ -n "${SIMULATOR_PID:-}" ] || return 0
  kill "$SIMULATOR_PID" 2>/dev/null || true
  wait "$SIMULATOR_PID" 2>/dev/null || true
  SIMULATOR_PID=""
}

# link_com_port PORT DEVICE: WINEPREFIX's PORT (COM5, say) opens DEVICE. The
# prefix must exist first (tools/wine-exec --start): making it removes the
# links made before.
link_com_port() {
  mkdir -p "$WINEPREFIX/dosdevices"
  ln -sfn "$2" "$WINEPREFIX/dosdevices/${1,,}"
}
