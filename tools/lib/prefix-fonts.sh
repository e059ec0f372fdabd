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
#
# Chinese: Tahoma has no CJK glyph, and Wine 8 draws every one as the same
# box; Windows links a CJK face to its dialog faces (FontLink\SystemLink),
# and so does the prefix, to WenQuanYi Micro Hei (Debian's
# fonts-wqy-microhei, 5 MB; fonts-noto-cjk's Noto Sans CJK draws as well
# but is 91 MB). Measured: the link gives 测 and 试 glyphs of their own in
# Tahoma, MS Shell Dlg (2) and Segoe UI; Latin stays Tahoma's to the pixel.
wine_fonts=/usr/share/wine/fonts
cjk_font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
cjk_link='wqy-microhei.ttc,WenQuanYi Micro Hei'

# give_windows_fonts: the fonts, the substitute and the CJK links in
# WINEPREFIX, whose session runs (they go into its registry).
give_windows_fonts() {
  if [ ! -f "$wine_fonts/tahoma.ttf" ]; then
    echo "no $wine_fonts/tahoma.ttf: tools/bootstrap installs fonts-wine" >&2
    return 1
  fi
  if [ ! -f "$cjk_font" ]; then
    echo "no $cjk_font: tools/bootstrap installs fonts-wqy-microhei" >&2
    return 1
  fi
  local folder="$WINEPREFIX/drive_c/windows/Fonts" font face
  mkdir -p "$folder" || return 1
  for font in "$wine_fonts"/* "$cjk_font"; do
    ln -sfn "$font" "$folder/$(basename "$font")" || return 1
  done
  "${wine_command[@]}" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v 'Segoe UI' /d Tahoma /f </dev/null >/dev/null 2>&1 8>&- 9>&- || return 1
  for face in Tahoma 'MS Shell Dlg' 'MS Shell Dlg 2' 'Segoe UI'; do
    "${wine_command[@]}" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v "$face" /t REG_MULTI_SZ /d "$cjk_link" /f </dev/null >/dev/null 2>&1 8>&- 9>&- || return 1
  done
}
