# The Wine session of a prefix (its wineserver, Wine's services and every
# program in it) is ended by tools/wine-stop. A command that uses a prefix
# holds its session while it runs, so that a test ending "its" session with
# tools/wine-stop --if-unused leaves one that others still use.
#
#   hold_wine_session PREFIX      a shared lock on PREFIX.users for this shell
#   release_wine_sessions         drops every hold of this shell

hold_wine_session() {
  local fd
  mkdir -p "$(dirname "$1")"
  exec {fd}>"$1.users" || return 1
  flock -s "$fd" || return 1
  WINE_SESSION_HOLDS+=("$fd")
}

release_wine_sessions() {
  local fd
  for fd in "${WINE_SESSION_HOLDS[@]}"; do
    exec {fd}>&-
  done
  WINE_SESSION_HOLDS=()
}

WINE_SESSION_HOLDS=()
