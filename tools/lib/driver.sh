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

# same_pixels PICTURE PICTURE: whether the two are the same size and every
# pixel the same.
same_pixels() {
  compare -metric AE "$1" "$2" null: >/dev/null 2>&1
}

# still_picture TITLE FILE: window_picture once the driver's current window
# (TITLE) is the active one, is painted afresh and two pictures in a row
# agree: what it painted may reach the display a moment later. The picture
# of the current window is the window whole, its outer size (a screen too
# small cuts it).
still_picture() {
  local previous="$2.previous.png" _ size=""
  ask activate || return 1
  ask paint || return 1
  ask title || return 1
  if [ "$ANSWER" = "$1" ]; then
    ask size || return 1
    size=$ANSWER
  fi
  window_picture "$1" "$previous" || return 1
  for _ in $(seq 50); do
    window_picture "$1" "$2" || return 1
    if same_pixels "$previous" "$2"; then
      rm -f "$previous"
      [ -z "$size" ] || [ "$(identify -format '%w %h' "$2")" = "$size" ] && return 0
      echo "the picture of \"$1\" is $(identify -format '%w x %h' "$2"), not the window's $size" >&2
      return 1
    fi
    mv "$2" "$previous"
  done
  echo "the picture of \"$1\" did not come to rest" >&2
  return 1
}

# window_place TITLE: the shown top-level window's left, top, width and height on the display.
window_place() {
  local window
  window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1)
  [ -n "$window" ] || { echo "no window \"$1\"" >&2; return 1; }
  xdotool getwindowgeometry --shell "$window" | awk -F= '
    $1 == "X" { x = $2 } $1 == "Y" { y = $2 } $1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 }
    END { print x, y, w, h }'
}

# pictures_together BELOW TITLE ABOVE TITLE FILE: the two windows' pictures
# where they stand on the display, ABOVE over BELOW, on white.
pictures_together() {
  local bx by bw bh ax ay aw ah left top right bottom
  read -r bx by bw bh < <(window_place "$2") && [ -n "$bh" ] || return 1
  read -r ax ay aw ah < <(window_place "$4") && [ -n "$ah" ] || return 1
  left=$((bx < ax ? bx : ax))
  top=$((by < ay ? by : ay))
  right=$((bx + bw > ax + aw ? bx + bw : ax + aw))
  bottom=$((by + bh > ay + ah ? by + bh : ay + ah))
  convert -size "$((right - left))x$((bottom - top))" xc:white \
    "$1" -geometry "+$((bx - left))+$((by - top))" -composite \
    "$3" -geometry "+$((ax - left))+$((ay - top))" -composite "$5"
}
