# Wine prefixes at a DPI of their own, for the layout's tests and pictures.
# Needs $root.
#
#   make_dpi_prefix PREFIX DPI [THEME [TEXT]]
#
# PREFIX made afresh as a copy of the booted template (tools/wine-exec),
# with HKCU\Control Panel\Desktop\LogPixels = DPI (the template gives it
# Wine's fonts, tools/lib/prefix-fonts.sh), with THEME "off" the visual
# styles turned off (tools/lib/prefix-theme.sh), and with TEXT (a
# percentage, 100 unless given) Windows' text size (tools/lib/prefix-text.sh);
# then its session ended (wineserver -k), so that its first program starts
# at that DPI. WINEARCH as for tools/wine-exec.

source "$root/tools/lib/prefix-theme.sh"
source "$root/tools/lib/prefix-text.sh"

make_dpi_prefix() {
  local prefix=$1 dpi=$2 theme=${3:-on} text=${4:-100}
  case $dpi in
    '' | *[!0-9]*) echo "make_dpi_prefix: the DPI is a number, not $dpi" >&2; return 2 ;;
  esac
  case $text in
    '' | *[!0-9]*) echo "make_dpi_prefix: the text size is a percentage, not $text" >&2; return 2 ;;
  esac
  (
    export WINEPREFIX=$prefix
    "$root/tools/wine-stop"
    rm -rf "$prefix"
    "$root/tools/wine-exec" --start &&
      "$root/tools/wine-exec" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f &&
      { [ "$theme" != off ] || theme_off "$prefix"; } &&
      text_size "$prefix" "$text"
    local status=$?
    "$root/tools/wine-stop"
    return "$status"
  ) </dev/null >/dev/null 2>&1
}
