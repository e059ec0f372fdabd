# Wine prefixes in a contrast scheme, for the contrast pass and its pictures.
# Wine 8 never sets SPI_GETHIGHCONTRAST's flag, but takes the system colours
# of HKCU\Control Panel\Colors when a session starts; so a prefix gets a
# scheme's colours before its first start, and the visual styles off (a
# contrast theme of Windows draws the controls in the scheme's colours).
# Needs $root.
#
#   make_contrast_prefix PREFIX [SCHEME]
#
# PREFIX made afresh as a copy of the booted template (tools/wine-exec),
# with SCHEME's colours (high-contrast-black, the only one so far) and the
# theme off (tools/lib/prefix-theme.sh); then its session ended, so that
# its first program starts in the scheme. WINEARCH as for tools/wine-exec.

source "$root/tools/lib/prefix-theme.sh"

# contrast_colours SCHEME: the scheme's HKCU\Control Panel\Colors, a line
# "NAME R G B" each.
contrast_colours() {
  case $1 in
    high-contrast-black)
      # Windows 10's "High Contrast Black": its eight colours as Settings
      # gives them (text #FFFFFF, hyperlinks #FFFF00, disabled text #3FF23F,
      # selected text #000000 on #1AEBFF, button text #FFFFFF on #000000,
      # background #000000); frames, menus, captions and tooltips in the same.
      cat <<'COLOURS'
Window 0 0 0
WindowText 255 255 255
ButtonFace 0 0 0
ButtonText 255 255 255
GrayText 63 242 63
Hilight 26 235 255
HilightText 0 0 0
HotTrackingColor 255 255 0
Background 0 0 0
AppWorkspace 0 0 0
ButtonAlternateFace 0 0 0
ButtonHilight 255 255 255
ButtonLight 255 255 255
ButtonShadow 128 128 128
ButtonDkShadow 255 255 255
WindowFrame 255 255 255
Menu 0 0 0
MenuBar 0 0 0
MenuText 255 255 255
MenuHilight 26 235 255
InfoWindow 0 0 0
InfoText 255 255 255
Scrollbar 0 0 0
ActiveTitle 0 0 0
GradientActiveTitle 0 0 0
TitleText 255 255 255
InactiveTitle 0 0 0
GradientInactiveTitle 0 0 0
InactiveTitleText 63 242 63
ActiveBorder 0 0 0
InactiveBorder 0 0 0
COLOURS
      ;;
    *) return 1 ;;
  esac
}

make_contrast_prefix() {
  local prefix=$1 scheme=${2:-high-contrast-black} colours
  colours=$(contrast_colours "$scheme") || { echo "make_contrast_prefix: no scheme $scheme" >&2; return 2; }
  (
    export WINEPREFIX=$prefix
    "$root/tools/wine-stop"
    rm -rf "$prefix"
    "$root/tools/wine-exec" --start || exit 1
    # One import for all of them: a reg add each costs a Wine start.
    {
      printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Colors]\r\n'
      while read -r name red green blue; do printf '"%s"="%s %s %s"\r\n' "$name" "$red" "$green" "$blue"; done <<<"$colours"
    } >"$prefix/drive_c/contrast.reg"
    "$root/tools/wine-exec" reg import 'C:\contrast.reg' &&
      rm -f "$prefix/drive_c/contrast.reg" &&
      theme_off "$prefix"
    local status=$?
    "$root/tools/wine-stop"
    exit "$status"
  ) </dev/null >/dev/null 2>&1
}
