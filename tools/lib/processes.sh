# What of a checkout still runs: the Wine processes of its prefixes
# (under build/), its simulators and its PostgreSQL servers (data under
# build/), found by environment, executable and working folder.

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
      { [[ $exe == */wine* ]] && grep -qzF "WINEPREFIX=$root/build/" "/proc/$pid/environ" 2>/dev/null; } ||
      { [[ $exe == */postgres ]] && [[ $(readlink "/proc/$pid/cwd" 2>/dev/null) == "$root"/build/* ]]; }; then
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

# A command in a process group of its own (a test runner and every test it
# started): start_group COMMAND... runs it in the background and sets
# GROUP_PID; run_group COMMAND... runs it like run_child; end_group PID ends
# the whole group, TERM first and KILL to what is left after 5 s. A runner
# killed alone leaves its tests running.
start_group() {
  # In a shell without job control a background command is no group leader,
  # so setsid makes the new group in place and $! is its id.
  setsid "$@" &
  GROUP_PID=$!
}

end_group() {
  local pid=$1 _
  [ -n "$pid" ] || return 0
  kill -TERM -- "-$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 -- "-$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL -- "-$pid" 2>/dev/null
  return 0
}

run_group() {
  local child signal_status="" saved_traps
  saved_traps=$(trap -p INT TERM)
  if { true <&0; } 2>/dev/null; then start_group "$@" <&0; else start_group "$@" </dev/null; fi
  child=$GROUP_PID
  trap 'signal_status=130; end_group "$child"' INT
  trap 'signal_status=143; end_group "$child"' TERM
  wait "$child"
  CHILD_STATUS=$?
  while kill -0 "$child" 2>/dev/null; do
    wait "$child"
    CHILD_STATUS=$?
  done
  trap - INT TERM
  eval "$saved_traps"
  [ -z "$signal_status" ] || exit "$signal_status"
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
