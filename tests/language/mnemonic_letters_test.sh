#!/usr/bin/env bash
# tools/lib/mnemonic_letters.py on a small template and its translations: a
# letter taken twice in one dialog, one popup, one window's code, or the menu
# bar beside the main window's labels fails; the same letter in two places,
# "&&" and a text without one pass.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

cat >"$work/t.pot" <<'POT'
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

#. dialog ProbeDialogTemplate
#: resources/vq8config.rc
msgid "&Type"
msgstr ""

#. dialog ProbeDialogTemplate
#. dialog HistoryDialogTemplate
#: resources/vq8config.rc
msgid "&Browse..."
msgstr ""

#. dialog HistoryDialogTemplate
#: resources/vq8config.rc
msgid "Pass&word"
msgstr ""

#. menu MainMenu
#: resources/vq8config.rc
msgid "&File"
msgstr ""

#. menu MainMenu > &File
#: resources/vq8config.rc
msgid "E&xit"
msgstr ""

#. menu MainMenu > &File
#: resources/vq8config.rc
msgid "&Save\tCtrl+S"
msgstr ""

#: ui/main_window.cpp
msgid "&Port"
msgstr ""

#: ui/history_window.cpp
msgid "&Events"
msgstr ""

#: ui/history_window.cpp
msgid "&Details"
msgstr ""

#: ui/main_window.cpp
msgid "Input"
msgstr ""
POT

# case NAME STATUS TRANSLATIONS...: each "English=translation"; the check's exit status.
case_of() {
  local name=$1 wanted=$2 pair
  shift 2
  cp "$work/t.pot" "$work/xx.po"
  for pair in "$@"; do
    ENGLISH=${pair%%=*} SHOWN=${pair#*=} /usr/bin/python3 - "$work/xx.po" <<'PY'
import os, sys, polib
po = polib.pofile(sys.argv[1])
po.find(os.environ['ENGLISH'].replace('\\t', '\t')).msgstr = os.environ['SHOWN'].replace('\\t', '\t')
po.save()
PY
  done
  /usr/bin/python3 "$root/tools/lib/mnemonic_letters.py" "$work/t.pot" "$work/xx.po" >"$work/out" 2>&1
  local status=$?
  if [ "$status" -ne "$wanted" ]; then
    echo "FAULT: $name: exit status $status, not $wanted"
    sed 's/^/    /' "$work/out"
    failed=1
  fi
}
case_of "all differ" 0 "&Type=&Typ" "&Browse...=&Durchsuchen..." "Pass&word=&Kennwort" "&File=&Datei" \
  "E&xit=&Beenden" "&Save\tCtrl+S=&Speichern\tCtrl+S" "&Port=&Port" "&Events=&Ereignisse" "&Details=&Details" "Input=Eingabe"
case_of "one letter in two places" 0 "&Type=&Dings" "Pass&word=&Kennwort" "&Browse...=&Blättern..." "&Events=&Details"
case_of "&& is no mnemonic" 0 "&Type=&&T&yp" "&Browse...=&Typen..."
case_of "twice in a dialog" 1 "&Type=&Typ" "&Browse...=&Tippen..."
case_of "twice in the other dialog of a shared text" 1 "&Browse...=&Blättern..." "Pass&word=&Bild"
case_of "twice in a popup" 1 "E&xit=&Beenden" "&Save\tCtrl+S=&Bewahren\tCtrl+S"
case_of "twice in a window's code" 1 "&Events=&Ereignisse" "&Details=D&etails"
case_of "the menu bar beside the main window" 1 "&File=&Port" "&Port=&Port"
case_of "upper and lower case alike" 1 "&Events=&Ereignisse" "&Details=d&etails"
[ "$failed" -eq 0 ] && echo "mnemonic_letters.py: each letter once where shown together"
exit "$failed"
