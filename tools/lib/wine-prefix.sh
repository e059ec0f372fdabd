# The Wine architecture and the default prefix of the project's Wine helpers:
# 32-bit in build/wine/prefix, or with WINEARCH=win64 64-bit in
# build/wine/prefix64 (where 64-bit Wine runs the x86-64 build). Needs $root.
export WINEARCH=${WINEARCH:-win32}
case $WINEARCH in
  win32) export WINEPREFIX=${WINEPREFIX:-$root/build/wine/prefix} ;;
  win64) export WINEPREFIX=${WINEPREFIX:-$root/build/wine/prefix64} ;;
  *) echo "WINEARCH is win32 or win64, not $WINEARCH" >&2; exit 2 ;;
esac
# The loader: 64-bit programs run under Wine's 64-bit loader itself, so that
# the process that runs a program is the program. The `wine` command would
# run it as the child of a 32-bit start.exe, which a kill by pid leaves
# running.
wine_loader=wine
if [ "$WINEARCH" = win64 ] && [ -x /usr/lib/wine/wine64 ]; then wine_loader=/usr/lib/wine/wine64; fi
# Debian's Wine comes without its preloader, which elsewhere reserves the
# addresses Wine needs before anything else can land there. With the
# address space laid out at random, about one program start in five
# thousand then fails ("failed to map the shared user data", c0000018, or
# status 1 before a word). Laid out without randomness, every start finds
# the same free addresses. Wine's own processes inherit the setting.
wine_command=(setarch "$(uname -m)" --addr-no-randomize "$wine_loader")
