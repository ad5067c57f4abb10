#!/usr/bin/env bash
# Sets up, builds and starts Pointerwright under Wine in a virtual desktop:
# on your X display when there is one, else on an Xvfb of its own.  Ctrl+C
# closes it as its tray menu's Exit would, and ends with code 0.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/wine_env.sh
source scripts/build.sh
pw_build "$PW_TEST_ARCH" ON Pointerwright

started_xvfb=0
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  pw_start_xvfb
  started_xvfb=1
fi
# scripts/try-gesture.sh draws on the same display.
echo "$DISPLAY" >"$PW_BUILD/run/run-display"
# On a display of its own, Wine goes with it; on yours, the wineserver ends
# by itself once its last program has.
cleanup() {
  rm -f "$PW_BUILD/run/run-display"
  if [ $started_xvfb = 1 ]; then pw_stop; fi
}
trap cleanup EXIT
pw_prefix_init

exe="$PW_BUILD/$PW_TEST_ARCH/Pointerwright.exe"
echo "Wine prefix: $WINEPREFIX"
echo "X display:   $DISPLAY$([ $started_xvfb = 1 ] && echo " (an Xvfb of its own)")"
echo "Program:     $exe"
echo "Settings:    ${exe%.exe}.ini"

# Its own process group, so that a Ctrl+C reaches this script alone and the
# program is closed rather than killed.
setsid "$PW_WINE" "$exe" </dev/null &
pid=$!

# The icon's teal pixels in the bottom-right corner of the screen.
tray_icon_at() {
  import -window root -depth 8 ppm:- 2>/dev/null | python3 -c '
import sys
data = sys.stdin.buffer.read()
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace(): pos += 1
    start = pos
    while not data[pos:pos + 1].isspace(): pos += 1
    fields.append(data[start:pos])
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
