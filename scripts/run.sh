#!/usr/bin/env bash
# Sets up, builds and starts Pointerwright under Wine in a virtual desktop:
# on your X display when there is one, else on an Xvfb of its own.  Ctrl+C
# closes it as its tray menu's Exit would, and ends with code 0.
#
# Wine speaks your language (LC_ALL, else LANG), as Windows would; PW_LANG
# overrides it (PW_LANG=zh_CN.UTF-8 for the Chinese interface).  While one
# runs, a second one says where it runs and leaves it alone: one prefix
# holds one Pointerwright.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
PW_USER_LANG=1
source scripts/wine_env.sh

# What this run holds, for a second run.sh and for scripts/try-gesture.sh,
# which draws on the same display.  Made only when no live run holds it
# (set -C: of two runs at the same instant, one makes it).
session="$PW_BUILD/run/run-$(basename "$WINEPREFIX").session"
session_alive() {
  local run_pid
  run_pid=$(sed -n 's/^run_pid=//p' "$session" 2>/dev/null) || return 1
  [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null &&
    ps -o args= -p "$run_pid" 2>/dev/null | grep -q 'run\.sh'
}
claim_session() {
  (set -C; echo "run_pid=$$" >"$session") 2>/dev/null && return 0
  session_alive && return 1
  rm -f "$session"  # left by a run that was killed
  (set -C; echo "run_pid=$$" >"$session") 2>/dev/null
}
if ! claim_session; then
  run_display= run_prefix= run_program_pid= run_settings=
  source "$session"
  echo "Pointerwright runs already, started by scripts/run.sh (pid $(sed -n 's/^run_pid=//p' "$session"));"
  echo "this run leaves it alone."
  echo "X display:   ${run_display:-(not yet chosen)}"
  echo "Wine prefix: $WINEPREFIX"
  echo "Program pid: ${run_program_pid:-(not yet started)}"
  echo "Settings:    ${run_settings:-(not yet known)}"
  echo "To try a gesture on it: bash scripts/try-gesture.sh"
  exit 0
fi
# NAME=VALUE lines, quoted for the shell that reads them back.
session_note() { printf '%s=%q\n' "$1" "$2" >>"$session"; }

# Everything this run starts, and nothing else, is stopped when it ends.
started_xvfb=0
own_server=0
cleanup() {
  if [ "$(sed -n 's/^run_pid=//p' "$session" 2>/dev/null)" = $$ ]; then rm -f "$session"; fi
  if [ $started_xvfb = 1 ]; then
    # The wineserver this run started ends with the Wine desktop it drew
    # on its display (before the display, so that no Wine program is left
    # to complain of the lost connection).  A wineserver that ran already
    # serves others too: its programs here go with the display.
    if [ $own_server = 1 ]; then wineserver -k >/dev/null 2>&1 || true; fi
    pw_stop_own_xvfb
  fi
}
trap cleanup EXIT

source scripts/build.sh
pw_build "$PW_TEST_ARCH" ON Pointerwright

# A pid file of its own: a test run beside it keeps its own Xvfb.
PW_XVFB_PIDFILE="$PW_BUILD/run/run-xvfb-$(basename "$WINEPREFIX").pid"
pw_stop_own_xvfb() {
  if [ -f "$PW_XVFB_PIDFILE" ]; then
    kill "$(cat "$PW_XVFB_PIDFILE")" >/dev/null 2>&1 || true
    rm -f "$PW_XVFB_PIDFILE"
  fi
}
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  started_xvfb=1
  pw_start_xvfb
fi
session_note run_display "$DISPLAY"
pw_prefix_init
# With no wineserver running for the prefix, the program's start starts one.
wineserver -k0 2>/dev/null || own_server=1

exe="$PW_BUILD/$PW_TEST_ARCH/Pointerwright.exe"
echo "Wine prefix: $WINEPREFIX"
echo "X display:   $DISPLAY$([ $started_xvfb = 1 ] && echo " (an Xvfb of its own)")"
echo "Program:     $exe"
echo "Settings:    ${exe%.exe}.ini"
echo "Language:    ${LC_ALL:-${LC_MESSAGES:-$LANG}}"

# Its own process group, so that a Ctrl+C reaches this script alone and the
# program is closed rather than killed.
setsid "$PW_WINE" "$exe" </dev/null &
pid=$!
session_note run_program_pid "$pid"
session_note run_settings "${exe%.exe}.ini"

# The icon's teal pixels in the bottom-right corner of the screen.  A
# screenshot that failed (import prints nothing when the display is busy
# changing) shows no icon; the next try takes another.
tray_icon_at() {
  import -window root -depth 8 ppm:- 2>/dev/null | python3 -c '
import sys
data = sys.stdin.buffer.read()
fields, pos = [], 0
while len(fields) < 4 and pos < len(data):
    while pos < len(data) and data[pos:pos + 1].isspace(): pos += 1
    start = pos
    while pos < len(data) and not data[pos:pos + 1].isspace(): pos += 1
    fields.append(data[start:pos])
if len(fields) < 4 or fields[0] != b"P6": sys.exit()
pos += 1
w, h = int(fields[1]), int(fields[2])
pixels = data[pos:]
points = [(x, y) for y in range(h - 40, h) for x in range(w - 240, w)
          if pixels[3 * (y * w + x):3 * (y * w + x) + 3] == b"\x00\xa0\xa0"]
if len(points) >= 40:
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    print((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)
'
}

icon=""
for _ in $(seq 80); do
  kill -0 $pid 2>/dev/null || break
  icon=$(tray_icon_at || true)
  [ -n "$icon" ] && break
  sleep 0.25
done
if [ -n "$icon" ]; then
  if [ $started_xvfb = 1 ]; then
    echo "Tray icon:   at $icon of the screen (the desktop's bottom-right corner)"
    echo "To see it:   DISPLAY=$DISPLAY import -window root pointerwright.png"
    echo "By hand:     export DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX in another terminal"
  else
    echo "Tray icon:   bottom right of the Wine desktop's taskbar (at $icon of the screen"
    echo "             when the desktop window fills it); click it for the menu"
  fi
else
  echo "Tray icon:   none seen (显示图标=0 in the settings, or the program did not start)"
fi
echo "Ctrl+C to stop."

stopping=0
stopping_waits=0
stop_program() {
  stopping=1
  echo
  echo "Closing Pointerwright..."
  # WM_CLOSE to its windows: it removes its icon and ends with code 0.
  "$PW_WINE" taskkill /im "$(basename "$exe")" >/dev/null 2>&1 || true
  for _ in $(seq 50); do
    kill -0 $pid 2>/dev/null || return 0
    sleep 0.1
  done
  kill $pid 2>/dev/null || true
}
trap stop_program INT TERM

set +e
while true; do
  wait $pid
  code=$?
  # A trapped signal ends the wait early, while the program may still run
  # (or has ended since without being waited for): wait again.
  [ $code -gt 128 ] && [ $stopping = 1 ] && [ $stopping_waits -lt 5 ] || break
  stopping_waits=$((stopping_waits + 1))
done
echo "Pointerwright exited with code $code"
[ $stopping = 1 ] && exit 0
exit $code
