# What of a checkout still runs: the Wine processes of its prefixes
# (under build/) and its simulators, found by environment and executable.

# checkout_processes ROOT: "PID COMMAND" lines, this shell and its callers left out.
checkout_processes() {
  local root=$1 pid exe skip=" $$ $BASHPID " ancestor=$$
  while [ "$ancestor" -gt 1 ]; do
    ancestor=$(awk '{print $4}' "/proc/$ancestor/stat" 2>/dev/null) || break
    [ -n "$ancestor" ] || break
    skip="$skip$ancestor "
  done
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [[ $skip == *" $pid "* ]] && continue
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    if [[ $exe == "$root"/build/*/vq8sim ]] ||
      { [[ $exe == */wine* ]] && grep -qzF "WINEPREFIX=$root/build/" "/proc/$pid/environ" 2>/dev/null; }; then
      echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    fi
  done
}

# prefix_processes PREFIX: the pids of the Wine processes of one prefix.
prefix_processes() {
  local pid exe
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    [[ $exe == */wine* ]] || continue
    grep -qzx -F "WINEPREFIX=$1" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
  done
  return 0
}

# run_child COMMAND...: runs it with this shell's input and waits; an INT or
# TERM to this shell ends it, and then this shell exits with 130 or 143
# (its EXIT trap runs). CHILD_STATUS is the child's exit status.
run_child() {
  local child signal_status="" saved_traps
  saved_traps=$(trap -p INT TERM)
  if { true <&0; } 2>/dev/null; then "$@" <&0 & else "$@" </dev/null & fi
  child=$!
  trap 'signal_status=130; kill "$child" 2>/dev/null' INT
  trap 'signal_status=143; kill "$child" 2>/dev/null' TERM
  wait "$child"
  CHILD_STATUS=$?
  # A signal cuts the wait short; the child's own end comes after it.
  while kill -0 "$child" 2>/dev/null; do
    wait "$child"
    CHILD_STATUS=$?
  done
  trap - INT TERM
  eval "$saved_traps"
  [ -z "$signal_status" ] || exit "$signal_status"
  return 0
}
