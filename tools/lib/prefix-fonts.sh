# Windows' font metrics in a Wine prefix, for every picture and layout the
# tests judge: Wine's own fonts (Debian's fonts-wine: Tahoma, MS Sans Serif,
# System, ...) in its C:\windows\Fonts, and "Segoe UI", the message font of
# Windows Vista to 11, substituted by Tahoma. Wine itself already maps
# "MS Shell Dlg" and "MS Shell Dlg 2" to Tahoma. Needs wine-prefix.sh.
#
# Measured under Debian's Wine 8.0: it looks for its own fonts in
# /usr/share/wine/../fonts, not in /usr/share/wine/fonts where fonts-wine
# puts them, so without the links every face, System included, falls back
# to a Linux font (Liberation Sans, or DejaVu Sans without fonts-liberation),
# and without the substitute "Segoe UI" falls back the same way.
wine_fonts=/usr/share/wine/fonts

# give_windows_fonts: the fonts and the substitute in WINEPREFIX, whose
# session runs (the substitute goes into its registry).
give_windows_fonts() {
  if [ ! -f "$wine_fonts/tahoma.ttf" ]; then
    echo "no $wine_fonts/tahoma.ttf: tools/bootstrap installs fonts-wine" >&2
    return 1
  fi
  local folder="$WINEPREFIX/drive_c/windows/Fonts" font
  mkdir -p "$folder" || return 1
  for font in "$wine_fonts"/*; do
    ln -sfn "$font" "$folder/$(basename "$font")" || return 1
  done
  "${wine_command[@]}" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v 'Segoe UI' /d Tahoma /f </dev/null >/dev/null 2>&1 8>&- 9>&-
}
