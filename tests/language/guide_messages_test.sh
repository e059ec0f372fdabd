#!/usr/bin/env bash
# The user guide's message boxes in German (tools/lib/guide_messages.py):
# the guide's column is the German catalogue's; a cell typed otherwise, a
# row the script does not know and a row missing each fail, naming it.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
script="$root/tools/lib/guide_messages.py"

# expect_fault NAME GUIDE TEXT: --check fails on GUIDE, saying TEXT.
expect_fault() {
  if "$script" --check "$2" "$root/po/de.po" 2>"$work/said"; then
    echo "FAIL $1: --check passed"
    failed=1
  elif ! grep -qF -- "$3" "$work/said"; then
    echo "FAIL $1: not said: $3"
    cat "$work/said"
    failed=1
  fi
}

"$script" --check "$root/docs/user-guide.md" "$root/po/de.po" || { echo "FAIL the guide's German column"; failed=1; }

sed 's/„Fehler der Kalibrierpunkte.“/„Kalibrierpunkte falsch.“/' "$root/docs/user-guide.md" >"$work/typed.md"
expect_fault TypedCell "$work/typed.md" 'the German of "Calibration points error."... is not the catalogue'"'"'s'
# Writing the column mends it.
"$script" "$work/typed.md" "$root/po/de.po" && cmp -s "$work/typed.md" "$root/docs/user-guide.md" ||
  { echo "FAIL the column was not written back"; failed=1; }

sed 's/^| "Calibration points error." |/| "Calibration points mistake." |/' "$root/docs/user-guide.md" >"$work/unknown.md"
expect_fault UnknownRow "$work/unknown.md" 'a row this script does not know: "Calibration points mistake."'
expect_fault MissingRow "$work/unknown.md" 'the table has no row "Calibration points error."'

exit $failed
