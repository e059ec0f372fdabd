# Starts a private Xvfb display for the tests: start_xvfb sets DISPLAY and
# XVFB_PID; stop_xvfb ends it by its process id.

start_xvfb() {
  local number
  for number in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
    XVFB_PID=$!
    local _
    for _ in $(seq 100); do
      [ -e "/tmp/.X11-unix/X$number" ] && { export DISPLAY=":$number"; return 0; }
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.05
    done
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  done
  echo "could not start Xvfb" >&2
  return 1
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
  local count=$1 saved_display=${DISPLAY:-} saved_pid=${XVFB_PID:-} i
  VQ8_E2E_DISPLAYS=""
  XVFB_POOL_PIDS=()
  for ((i = 0; i < count; i++)); do
    start_xvfb || return 1
    VQ8_E2E_DISPLAYS="$VQ8_E2E_DISPLAYS $DISPLAY"
    XVFB_POOL_PIDS+=("$XVFB_PID")
  done
  export VQ8_E2E_DISPLAYS=${VQ8_E2E_DISPLAYS# }
  DISPLAY=$saved_display
  XVFB_PID=$saved_pid
}

stop_xvfb_pool() {
  local pid
  for pid in "${XVFB_POOL_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  XVFB_POOL_PIDS=()
}
