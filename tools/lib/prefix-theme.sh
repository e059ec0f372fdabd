# The classic look in a Wine prefix. A new prefix has Wine's built-in Light
# theme active (HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager,
# ThemeActive "1"), so with the tool's common controls 6 the controls draw
# themed; with ThemeActive "0" they draw classic, in the colours the theme
# left in HKCU\Control Panel\Colors. Needs $root.

# theme_off PREFIX [ARCH]: ThemeActive "0" in PREFIX (made first when it is
# new; ARCH win32 or win64, WINEARCH's by default), then its whole session
# ended, so that the next one, Wine's desktop and services included, starts
# without the theme. Call it before the prefix's first program starts.
theme_off() {
  local prefix=$1 arch=${2:-${WINEARCH:-win32}}
  WINEPREFIX=$prefix WINEARCH=$arch "$root/tools/wine-exec" reg add \
    'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' /v ThemeActive /d 0 /f </dev/null >/dev/null 2>&1 ||
    return 1
  WINEPREFIX=$prefix WINEARCH=$arch "$root/tools/wine-stop"
}
