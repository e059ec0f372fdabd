# Windows' text size in a Wine prefix ("Make text bigger": every font of
# the non-client metrics larger at the same DPI), for the layout's tests.
# Needs $root.
#
# Measured under Wine 8.0: the fonts are LOGFONTW records (92 bytes,
# REG_BINARY) under HKCU\Control Panel\Desktop\WindowMetrics (CaptionFont,
# SmCaptionFont, MenuFont, StatusFont, MessageFont, IconFont), read when a
# session starts; a negative height is pixels at 96 DPI, which Wine scales
# to the prefix's DPI (-24 gives -36 at 144 DPI), and Wine grows the
# caption's and menu bar's heights with their fonts. A session already
# running keeps its fonts, and a process its own: a dialog template's font
# (DS_SHELLFONT, 8 pt) stays 8 pt whatever the message font.

# text_size PREFIX PERCENT: the fonts PERCENT of Windows' 9 pt (12 pixels at
# 96 DPI: 150 gives 18, 200 gives 24), in "MS Shell Dlg" (Tahoma, as Wine's
# own fonts), the captions bold; then the prefix's session ended, so that
# the next one starts with them. 100 leaves Wine's own 8-pt Tahoma.
text_size() {
  local prefix=$1 percent=$2
  case $percent in
    '' | *[!0-9]*) echo "text_size: the text size is a percentage, not $percent" >&2; return 2 ;;
  esac
  [ "$percent" -eq 100 ] && return 0
  local height=$(((12 * percent + 50) / 100)) file="$prefix/drive_c/text-size.reg" name weight
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics]\r\n'
    for name in CaptionFont SmCaptionFont MenuFont StatusFont MessageFont IconFont; do
      weight=400
      [ "$name" = CaptionFont ] && weight=700
      printf '"%s"=hex:%s\r\n' "$name" "$(logfont_bytes "-$height" "$weight")"
    done
  } >"$file" || return 1
  WINEPREFIX=$prefix "$root/tools/wine-exec" reg import 'C:\text-size.reg' </dev/null >/dev/null 2>&1
  local status=$?
  rm -f "$file"
  WINEPREFIX=$prefix "$root/tools/wine-stop"
  return "$status"
}

# logfont_bytes HEIGHT WEIGHT: a LOGFONTW of "MS Shell Dlg" as the registry's
# hex bytes: height, width, escapement, orientation, weight, the italic,
# underline, strike-out, character set and precision bytes, the pitch and
# family (variable pitch, Swiss) and the face's 32 UTF-16 units.
logfont_bytes() {
  local bytes=() value i face="MS Shell Dlg"
  for value in "$1" 0 0 0 "$2"; do
    value=$((value & 0xFFFFFFFF))
    for i in 0 8 16 24; do bytes+=("$(printf '%02x' $(((value >> i) & 255)))"); done
  done
  bytes+=(00 00 00 00 00 00 00 22)
  for ((i = 0; i < 32; i++)); do
    if ((i < ${#face})); then bytes+=("$(printf '%02x' "'${face:i:1}")" 00); else bytes+=(00 00); fi
  done
  local IFS=,
  echo "${bytes[*]}"
}
