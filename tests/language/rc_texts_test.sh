#!/usr/bin/env bash
# tools/lib/rc_texts.py on the tool's resource script: each text a dialog or
# the menu shows is one entry naming where it is shown; what no window shows
# is left out; msgcat reads the result.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
pot=$(mktemp)
trap 'rm -f "$pot"' EXIT
python3 tools/lib/rc_texts.py resources/vq8config.rc >"$pot" || { echo "rc_texts.py failed"; exit 1; }
failed=0
fault() { echo "FAULT: $*"; failed=1; }

msgcat --output-file=/dev/null "$pot" 2>/dev/null || fault "msgcat does not read the entries"

# entry TEXT PLACE...: TEXT (as the .pot writes it) is one entry, shown in each PLACE.
entry() {
  local text=$1 place block
  shift
  [ "$(grep -cxF "msgid \"$text\"" "$pot")" -eq 1 ] || { fault "not one entry: $text"; return; }
  block=$(ID="msgid \"$text\"" awk 'BEGIN { RS = "" } index($0, ENVIRON["ID"] "\n") { print }' "$pot")
  for place in "$@"; do
    grep -qxF "#. $place" <<<"$block" || fault "$text: not shown in $place"
  done
  grep -qxF "#: resources/vq8config.rc" <<<"$block" || fault "$text: no reference to its file"
}
entry "Probe" "dialog ProbeDialogTemplate" "dialog CalibrationDialogTemplate"
entry "OK" "dialog ProbeDialogTemplate" "dialog CalibrationDialogTemplate" "dialog HistoryDialogTemplate" \
  "dialog CertificateDialogTemplate"
entry "History database" "dialog HistoryDialogTemplate"
entry "Standard &lot, point 1:" "dialog CertificateDialogTemplate"
entry "&File" "menu MainMenu"
entry "&Find transmitter\\tF3" "menu MainMenu > &File"
entry "&History\\tCtrl+H" "menu MainMenu > &View"
entry "&About VQ8 config" "menu MainMenu > &Help"

# What no window shows: fonts, window classes, file names, texts without a letter, the version record.
for shown in "MS Shell Dlg 2" button static combobox edit MSCTLS_PROGRESS32 vq8config.ico vq8config.manifest \
  1 2 "" vq8config "VQ8 transmitter configuration and calibration" S O H; do
  [ -n "$shown" ] && grep -qxF "msgid \"$shown\"" "$pot" && fault "an entry for \"$shown\""
done
# The header is the one entry with an empty text.
[ "$(grep -cxF 'msgid ""' "$pot")" -eq 1 ] || fault "an entry with an empty text"

entries=$(grep -c '^msgid ' "$pot")
if [ "$failed" -eq 0 ]; then
  echo "rc_texts.py: $((entries - 1)) texts of resources/vq8config.rc, each where it is shown"
fi
exit "$failed"
