# Sourced by the run and test scripts: a Wine prefix of the build tree, an X
# display of its own, and the means to stop exactly what they started.
#   PW_BUILD      build tree (default: <repo>/build)
#   PW_TEST_ARCH  x86_64 to run on the x86-64 build even where 32-bit code
#                 runs (default: i686 where it runs, else x86_64)
#   PW_DPI        the screen's dots per inch in the prefix (default 96); any
#                 other scale gets a prefix of its own, <prefix>-<N>dpi
#   PW_LANG       the language to run Wine in (LANG and LC_ALL), such as
#                 zh_CN.UTF-8, whatever the desk's
#   PW_USER_LANG  1 (run.sh and try-gesture.sh set it): without PW_LANG, Wine
#                 speaks the user's language, as Windows would; otherwise
#                 C.UTF-8 (English), so that tests and figures do not depend
#                 on the desk they run on
#   PW_XVFB_PIDFILE  where pw_start_xvfb notes its Xvfb's pid and pw_stop
#                 finds it (default $PW_BUILD/run/xvfb-ARCH.pid)
# Exports WINEPREFIX, WINELOADER, WINEARCH, PW_WINE, PW_TEST_ARCH, DISPLAY.

PW_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PW_BUILD=${PW_BUILD:-$PW_ROOT/build}
mkdir -p "$PW_BUILD/run"

# The program is 32-bit.  Where this kernel cannot run 32-bit code at all
# (some virtual machines), Wine's 32-bit loader fails with "Exec format
# error"; the same sources are then built and run for x86-64 instead.
# PW_TEST_ARCH=x86_64 asks for the x86-64 build and a 64-bit prefix even
# where 32-bit code runs, so that both builds can be tested on one machine.
if [ "${PW_TEST_ARCH:-}" != x86_64 ] && /usr/lib/wine/wine --version >/dev/null 2>&1; then
  PW_TEST_ARCH=i686; WINELOADER=/usr/lib/wine/wine; WINEARCH=win32
else
  PW_TEST_ARCH=x86_64; WINELOADER=/usr/lib/wine/wine64; WINEARCH=win64
fi
PW_WINE=$WINELOADER
# The caption the running program is found by, from the one version header.
PW_VERSION=$(sed -n 's/^#define PW_VERSION_TEXT "\(.*\)"/\1/p' "$PW_ROOT/res/version.h")
PW_CAPTION="Pointerwright v$PW_VERSION"
export PW_VERSION PW_CAPTION PW_ROOT PW_BUILD PW_TEST_ARCH PW_WINE WINELOADER WINEARCH
PW_DPI=${PW_DPI:-96}
export WINEPREFIX="$PW_BUILD/wine-$PW_TEST_ARCH"
[ "$PW_DPI" = 96 ] || WINEPREFIX="$WINEPREFIX-${PW_DPI}dpi"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine takes its user's language from the host's locale: LC_ALL over
# LC_MESSAGES over LANG, as the C library does.
if [ -n "${PW_LANG:-}" ]; then
  export LANG=$PW_LANG LC_ALL=$PW_LANG
elif [ "${PW_USER_LANG:-0}" = 1 ]; then
  [ -n "${LC_ALL:-}${LC_MESSAGES:-}${LANG:-}" ] || export LANG=C.UTF-8
else
  export LANG=C.UTF-8
fi

# Starts an Xvfb on a display number nobody else holds; its pid goes to
# PW_XVFB_PIDFILE, by default $PW_BUILD/run/xvfb-ARCH.pid, one for each
# architecture's test run.  A script that may run beside a test run gives
# its own file, so that neither stops the other's Xvfb.
pw_start_xvfb() {
  local n=$(( 100 + $$ % 400 )) tries=0
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do
    n=$(( n + 1 )); tries=$(( tries + 1 ))
    [ $tries -lt 500 ] || { echo "no free X display" >&2; return 1; }
  done
  # A session of its own: a Ctrl+C meant for a script must not end the
  # display under the programs that the script then closes in order.
  setsid Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$PW_BUILD/run/xvfb.log" 2>&1 &
  echo $! >"${PW_XVFB_PIDFILE:-$PW_BUILD/run/xvfb-$PW_TEST_ARCH.pid}"
  export DISPLAY=":$n"
  local i
  for i in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.1
  done
  echo "Xvfb did not start on :$n" >&2
  return 1
}

pw_reg() { "$WINELOADER" reg add "$@" /f >/dev/null 2>&1; }

# Creates the prefix once: a 1280x800 virtual desktop as the default, so that
# real input reaches low-level hooks and `wine app.exe` returns the exit code,
# Wine's fonts and font substitutes so that every text renders, Wine's
# PulseAudio driver alone (with no sound server it finds no device and stays
# quiet, where the ALSA driver it would try next prints a page of complaints
# about the missing sound card each time a program opens audio), and the
# screen's scale when PW_DPI asks for another than 96 (it takes effect when
# the prefix's wineserver starts again).
pw_prefix_init() {
  [ -f "$WINEPREFIX/.pointerwright-ready-3" ] && return 0
  echo "wine: preparing $WINEPREFIX"
  "$WINELOADER" wineboot -i >"$PW_BUILD/run/wineboot.log" 2>&1 || true
  # Wine's own fonts (Debian's fonts-wine) go where this Wine looks for
  # them, the prefix's Fonts folder: without Marlett the caption buttons
  # show "0 1 r".
  cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  pw_reg 'HKCU\Software\Wine\Explorer' /v Desktop /d shell
  pw_reg 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d 1280x800
  pw_reg 'HKCU\Software\Wine\Drivers' /v Audio /d pulse
  local subst='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
  local link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
  local face
  for face in '微软雅黑' '宋体' '新宋体' 'SimSun' 'Microsoft YaHei'; do
    pw_reg "$subst" /v "$face" /d 'WenQuanYi Micro Hei'
  done
  for face in Tahoma 'MS Shell Dlg' 'MS Shell Dlg 2' 'Segoe UI' 'Microsoft Sans Serif'; do
    pw_reg "$link" /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei'
  done
  [ "$PW_DPI" = 96 ] || pw_reg 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$PW_DPI"
  wineserver -w
  touch "$WINEPREFIX/.pointerwright-ready-3"
}

# Stops only what this rig started: the wineserver of its own prefix and its
# own Xvfb.
pw_stop() {
  local pidfile=${PW_XVFB_PIDFILE:-$PW_BUILD/run/xvfb-$PW_TEST_ARCH.pid}
  wineserver -k >/dev/null 2>&1 || true
  if [ -f "$pidfile" ]; then
    kill "$(cat "$pidfile")" >/dev/null 2>&1 || true
    rm -f "$pidfile"
  fi
}
