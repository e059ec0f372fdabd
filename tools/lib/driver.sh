# The test driver (build/windows/tests/vq8driver.exe) beside the tool, for
# the scripts: one command line, one answer line. Needs root and WINEPREFIX.

# start_driver: runs it as a coprocess (DRIVER).
start_driver() {
  coproc DRIVER { "$root/tools/wine-exec" "$root/build/windows/tests/vq8driver.exe" 2>/dev/null; }
  DRIVER_STARTED_PID=$DRIVER_PID
}

# ask COMMAND: sends it and sets ANSWER to what follows "ok"; fails, saying
# so, on an error answer or none within 90 s.
ask() {
  local answer
  echo "$1" >&"${DRIVER[1]}" || { echo "the driver has ended" >&2; return 1; }
  IFS= read -r -t 90 answer <&"${DRIVER[0]}" || { echo "the driver did not answer \"$1\"" >&2; return 1; }
  answer=${answer%$'\r'}
  [ "${answer%% *}" = ok ] || { echo "\"$1\": $answer" >&2; return 1; }
  ANSWER=${answer#ok}
  ANSWER=${ANSWER# }
}

stop_driver() {
  [ -n "${DRIVER_STARTED_PID:-}" ] || return 0
  { echo quit >&"${DRIVER[1]}"; } 2>/dev/null || true
  wait "$DRIVER_STARTED_PID" 2>/dev/null || true
  DRIVER_STARTED_PID=""
}

# window_picture TITLE FILE: a PNG of the shown top-level window with this
# title on DISPLAY, Wine's frame and caption included.
window_picture() {
  local window
  window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1)
  [ -n "$window" ] || { echo "no window \"$1\" to take a picture of" >&2; return 1; }
  mkdir -p "$(dirname "$2")"
  import -display "$DISPLAY" -window "$window" "$2"
}
