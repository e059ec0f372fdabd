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
# box. Windows links CJK faces to its dialog faces (FontLink\SystemLink):
# Tahoma's link names SimSun for Simplified Chinese, and so does Wine's own
# list, which it writes again for Tahoma whenever a program starts on
# another ANSI code page than the last one (a case on code page 1251 does).
# So the prefix has a SimSun: WenQuanYi Micro Hei (Debian's
# fonts-wqy-microhei, 5 MB; fonts-noto-cjk's Noto Sans CJK draws as well
# but is 91 MB), its file linked as simsun.ttc and Wine's replacement of
# the face "SimSun" by it, and Tahoma, MS Shell Dlg (2) and Segoe UI linked
# to it. Measured: 测 and 试 then draw with glyphs of their own in those
# faces, before and after a code page change; Latin stays Tahoma's to the
# pixel. Without the replacement Wine finds no SimSun in the file.
wine_fonts=/usr/share/wine/fonts
cjk_font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
cjk_face='WenQuanYi Micro Hei'

# give_windows_fonts: the fonts, the substitute, SimSun and the links in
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
  for font in "$wine_fonts"/*; do
    ln -sfn "$font" "$folder/$(basename "$font")" || return 1
  done
  ln -sfn "$cjk_font" "$folder/simsun.ttc" || return 1
  "${wine_command[@]}" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v 'Segoe UI' /d Tahoma /f </dev/null >/dev/null 2>&1 8>&- 9>&- || return 1
  "${wine_command[@]}" reg add 'HKCU\Software\Wine\Fonts\Replacements' \
    /v SimSun /d "$cjk_face" /f </dev/null >/dev/null 2>&1 8>&- 9>&- || return 1
  for face in Tahoma 'MS Shell Dlg' 'MS Shell Dlg 2' 'Segoe UI'; do
    "${wine_command[@]}" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v "$face" /t REG_MULTI_SZ /d 'SIMSUN.TTC,SimSun' /f </dev/null >/dev/null 2>&1 8>&- 9>&- || return 1
  done
}
