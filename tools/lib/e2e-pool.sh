# The end-to-end pool: slots of one Wine prefix (build/wine/e2e-K) and one
# X display each, so that test processes run side by side without sharing
# a desktop's focus. Needs xvfb.sh and wine-session.sh.

# e2e_slot_count: half the machine's cores, 1 to 4.
e2e_slot_count() {
  local count=$(($(nproc) / 2))
  ((count < 1)) && count=1
  ((count > 4)) && count=4
  echo "$count"
}

# start_e2e_pool N: N displays (VQ8_E2E_DISPLAYS) and N prefixes, each
# made and its session started and held; exports VQ8_E2E_SLOTS.
start_e2e_pool() {
  local count=$1 slot makers=() status=0 displays
  start_xvfb_pool "$count" || return 1
  read -r -a displays <<<"$VQ8_E2E_DISPLAYS"
  for ((slot = 0; slot < count; slot++)); do
    hold_wine_session "$root/build/wine/e2e-$slot"
    DISPLAY=${displays[$slot]} WINEPREFIX="$root/build/wine/e2e-$slot" \
      "$root/tools/wine-exec" --start </dev/null >/dev/null 2>&1 &
    makers+=($!)
  done
  for slot in "${makers[@]}"; do wait "$slot" || status=1; done
  export VQ8_E2E_SLOTS=$count
  return "$status"
}

# e2e_prefixes N: the pool's prefixes.
e2e_prefixes() {
  local slot
  for ((slot = 0; slot < $1; slot++)); do echo "$root/build/wine/e2e-$slot"; done
}
