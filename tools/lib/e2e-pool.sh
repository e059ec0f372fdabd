# The end-to-end pool: slots of one Wine prefix (build/wine/e2e-K) and one
# X display each, so that test processes run side by side without sharing
# a desktop's focus. The x86-64 pass (WINEARCH=win64) has 64-bit prefixes of
# its own (build/wine/e2e64-K) on the same displays. Needs xvfb.sh and
# wine-session.sh.

# e2e_slot_count: one more than the machine's cores, at most 4. A case
# spends most of its time waiting for the line and the simulator (a
# calibration point samples for 20 s), so slots beyond the cores keep them
# busy; on 2 cores one slot took 9.4 minutes, two 4.1 and three 2.7.
e2e_slot_count() {
  local count=$(($(nproc) + 1))
  ((count > 4)) && count=4
  echo "$count"
}

# start_e2e_prefixes N ARCH: the pool's N prefixes of Wine architecture
# ARCH (win32, win64) on its displays, made and their sessions started and held.
start_e2e_prefixes() {
  local count=$1 arch=$2 slot makers=() status=0 displays prefix
  read -r -a displays <<<"$VQ8_E2E_DISPLAYS"
  for ((slot = 0; slot < count; slot++)); do
    prefix=$(e2e_prefix "$arch" "$slot")
    hold_wine_session "$prefix"
    DISPLAY=${displays[$slot]} WINEPREFIX=$prefix WINEARCH=$arch \
      "$root/tools/wine-exec" --start </dev/null >/dev/null 2>"$prefix.start.log" &
    makers+=($!)
  done
  for ((slot = 0; slot < count; slot++)); do
    prefix=$(e2e_prefix "$arch" "$slot")
    wait "${makers[$slot]}" && continue
    status=1
    echo "the prefix $prefix did not start: $(tr '\n' ' ' <"$prefix.start.log")" >&2
  done
  export VQ8_E2E_SLOTS=$count
  return "$status"
}

# e2e_prefix ARCH K: slot K's prefix for Wine architecture ARCH.
e2e_prefix() {
  case $1 in
    win64) echo "$root/build/wine/e2e64-$2" ;;
    *) echo "$root/build/wine/e2e-$2" ;;
  esac
}

# e2e_prefixes N [ARCH]: the pool's prefixes (32-bit unless ARCH is win64).
e2e_prefixes() {
  local slot
  for ((slot = 0; slot < $1; slot++)); do e2e_prefix "${2:-win32}" "$slot"; done
}
