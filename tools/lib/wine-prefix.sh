# The Wine architecture and the default prefix of the project's Wine helpers:
# 32-bit in build/wine/prefix, or with WINEARCH=win64 64-bit in
# build/wine/prefix64 (where 64-bit Wine runs the x86-64 build). Needs $root.
export WINEARCH=${WINEARCH:-win32}
case $WINEARCH in
  win32) export WINEPREFIX=${WINEPREFIX:-$root/build/wine/prefix} ;;
  win64) export WINEPREFIX=${WINEPREFIX:-$root/build/wine/prefix64} ;;
  *) echo "WINEARCH is win32 or win64, not $WINEARCH" >&2; exit 2 ;;
esac
