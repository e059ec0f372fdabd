# One line per case for the packaging scripts, counted in passed and failed;
# check keeps each case's output in $log_dir.

# ok NAME / bad NAME REASON: one result line.
ok() { echo "  ok     $1"; passed=$((passed + 1)); }
bad() { echo "  FAILED $1: $2"; failed=$((failed + 1)); }
# check NAME COMMAND...: ok when the command succeeds; its output, kept in
# the logs, explains a failure. The command runs in this shell, so that the
# cleanup knows what it starts.
check() {
  local name=$1 output="$log_dir/case-$((passed + failed + 1)).log"
  shift
  if "$@" >"$output" 2>&1; then ok "$name"; else bad "$name" "$(tail -5 "$output" | tr '\n' ' ')"; fi
}
