#!/usr/bin/env bash
# The calibration certificate as a browser prints it: the fullest one
# (certificate_sample) is well-formed HTML to xmllint, and Debian's
# chromium, headless, prints it on exactly one A4 page (pdfinfo:
# 595 x 842 pts); then its tables and the demonstration's mark as Chromium lays them out
# (certificate_layout.js in a copy, read back with --dump-dom): every
# table's label column as wide as the others', no column wider than its
# content needs; the mark whole on the page, across it, and dark enough
# to read. Chromium runs with a profile of its own in a scratch
# folder, in a process group of its own under a time limit; the group is
# killed and the folder removed however the test ends.
#
# The sample is made in LANGUAGE when one is given ("de": the longest
# texts), English without.
#
#   certificate_print_test.sh SAMPLE_PROGRAM SCRATCH_PARENT [LANGUAGE]
set -uo pipefail

sample=$1
language=${3:-}
scratch=$(mktemp -d "$2/certificate-print-XXXXXX")
group=

finish() {
  if [ -n "$group" ]; then
    kill -KILL -- "-$group" 2>/dev/null
    # Until the last of the group is gone: none may outlive the test.
    for _ in $(seq 50); do pgrep -g "$group" >/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$scratch"
}
trap finish EXIT

fail() { echo "certificate print: $*" >&2; exit 1; }

for tool in chromium pdfinfo xmllint; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run tools/bootstrap"
done

html="$scratch/certificate.html"
pdf="$scratch/certificate.pdf"
"$sample" "$html" ${language:+"$language"} || fail "certificate_sample failed"

# xmllint's HTML parser names every element it does not know and every tag out of place.
problems=$(xmllint --html --noout "$html" 2>&1) || fail "xmllint: $problems"
[ -z "$problems" ] || fail "xmllint: $problems"

mkdir -p "$scratch/home"
# chromium ARGUMENTS...: headless, in a group of its own under a time limit; its output in $scratch/chromium.out.
chromium_run() {
  HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/config" XDG_CACHE_HOME="$scratch/home/cache" \
    setsid timeout -k 5 120 chromium --headless --no-sandbox --disable-gpu --no-first-run \
    --user-data-dir="$scratch/profile" "$@" >"$scratch/chromium.out" 2>"$scratch/chromium.log" &
  group=$!
  wait "$group"
  local status=$?
  group=
  [ "$status" -eq 0 ] || fail "chromium ended with $status: $(tail -5 "$scratch/chromium.log")"
}
chromium_run --no-pdf-header-footer --print-to-pdf-no-header --print-to-pdf="$pdf" "file://$html"
[ -s "$pdf" ] || fail "chromium wrote no PDF: $(tail -5 "$scratch/chromium.log")"

info=$(pdfinfo "$pdf") || fail "pdfinfo could not read the PDF"
pages=$(sed -n 's/^Pages: *//p' <<<"$info")
size=$(sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p' <<<"$info")
read -r width height <<<"$size"
[ "$pages" = 1 ] || fail "$pages pages, not 1"
[ "$(printf '%.0f x %.0f' "$width" "$height")" = "595 x 842" ] || fail "page size $width x $height pts, not A4"


measured="$scratch/measured.html"
script="$(dirname "${BASH_SOURCE[0]}")/certificate_layout.js"
# The demonstration's mark as the certificate's language writes it, from the catalogue the build made.
catalogue="$(dirname "$sample")/../locale/${language:-en}/LC_MESSAGES/vq8config.mo"
wanted_mark=$(/usr/bin/python3 - "$catalogue" <<'PYTHON'
import gettext, json, os, sys
texts = gettext.GNUTranslations(open(sys.argv[1], 'rb')) if os.path.exists(sys.argv[1]) else gettext.NullTranslations()
print(json.dumps(texts.gettext('DEMONSTRATION') + ' ' + texts.gettext('\u2013 not a calibration of a real device')))
PYTHON
) || fail "the demonstration's mark could not be read from $catalogue"
[ -z "$language" ] || [ -f "$catalogue" ] || fail "no catalogue $catalogue"
{ sed 's|</body>||; s|</html>||' "$html"; printf '<script>\nconst wantedMark = %s;\n' "$wanted_mark"; cat "$script"; printf '</script>\n</body>\n</html>\n'; } >"$measured"
chromium_run --virtual-time-budget=5000 --window-size=794,1123 --dump-dom "file://$measured"
layout=$(sed -n '/<pre id="layout-check">/,/<\/pre>/p' "$scratch/chromium.out" | sed 's/<[^>]*>//g')
[ -n "$layout" ] || fail "no layout measured: $(tail -5 "$scratch/chromium.log")"
faults=$(grep '^fault' <<<"$layout")
[ -z "$faults" ] || fail "the layout: $faults"
grep -q '^ok mark' <<<"$layout" || fail "the demonstration's mark was not measured: $layout"
echo "certificate print${language:+ ($language)}: 1 page, $width x $height pts (A4), well-formed HTML; layout: $(grep '^ok' <<<"$layout" | paste -sd ';')"
