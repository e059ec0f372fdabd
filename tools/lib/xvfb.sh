# Private Xvfb displays for the tests and tools: start_xvfb sets DISPLAY and
# XVFB_PID; stop_xvfb ends it by its process id. Xvfb picks a free display
# number itself (-displayfd), so runs side by side never take each other's.
# XVFB_SCREEN sets the screen (1024x768x24 unless set): a window at 192 DPI
# needs more, as Wine keeps a window within the screen's size.

# start_xvfb: a new display; DISPLAY and XVFB_PID name it.
start_xvfb() {
  local number_file _ number=""
  number_file=$(mktemp) || return 1
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 </dev/null &
  XVFB_PID=$!
  # Xvfb writes the number once it accepts connections.
  for _ in $(seq 200); do
    number=$(head -n 1 "$number_file" 2>/dev/null)
    [[ $number =~ ^[0-9]+$ ]] && [ "$(wc -l <"$number_file")" -ge 1 ] && break
    number=""
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$number_file"
  if [ -z "$number" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
    echo "could not start Xvfb" >&2
    return 1
  fi
  XVFB_STARTED_PIDS+=("$XVFB_PID")
  export DISPLAY=":$number"
}

stop_xvfb() {
  [ -n "${XVFB_PID:-}" ] || return 0
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
}

# start_xvfb_pool N: N more displays, one per end-to-end slot, listed in
# VQ8_E2E_DISPLAYS; stop_xvfb_pool ends them. DISPLAY and XVFB_PID stay.
start_xvfb_pool() {
  local count=$1 saved_display=${DISPLAY:-} saved_pid=${XVFB_PID:-} i status=0
  VQ8_E2E_DISPLAYS=""
  XVFB_POOL_PIDS=()
  for ((i = 0; i < count; i++)); do
    start_xvfb || { status=1; break; }
    VQ8_E2E_DISPLAYS="$VQ8_E2E_DISPLAYS $DISPLAY"
    XVFB_POOL_PIDS+=("$XVFB_PID")
  done
  export VQ8_E2E_DISPLAYS=${VQ8_E2E_DISPLAYS# }
  if [ -n "$saved_display" ]; then DISPLAY=$saved_display; else unset DISPLAY; fi
  XVFB_PID=$saved_pid
  [ "$status" -eq 0 ] || stop_xvfb_pool
  return "$status"
}

stop_xvfb_pool() {
  local pid
  for pid in "${XVFB_POOL_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  XVFB_POOL_PIDS=()
}

# xvfb_left_running: the displays started here that still run (pids).
xvfb_left_running() {
  local pid
  for pid in "${XVFB_STARTED_PIDS[@]}"; do
    kill -0 "$pid" 2>/dev/null && echo "$pid"
  done
  return 0
}

XVFB_STARTED_PIDS=()
XVFB_POOL_PIDS=()
