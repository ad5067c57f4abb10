#!/usr/bin/env bash
# Tries a mouse gesture under Wine as a user would: starts Pointerwright
# with the binding ↓→=3 (minimise), opens Wine's Notepad, holds Alt and
# draws down and then right with the right button over it, and tells
# whether Notepad was minimised (exit code 0 when it was).
#
# It runs on your X display when there is one, else on the Xvfb of a
# running scripts/run.sh, else on an Xvfb of its own.  When a Pointerwright
# already runs in the prefix (scripts/run.sh), that one draws the gesture:
# its INI file needs ↓→=3 under [鼠标手势] (read at each gesture, no
# restart needed).
#   PW_EXE, PW_PROBE   use these builds instead of building (the tests do)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${PW_EXE:-}" ] || [ -z "${PW_PROBE:-}" ]; then
  bash scripts/setup.sh
  source scripts/wine_env.sh
  source scripts/build.sh
  pw_build "$PW_TEST_ARCH" ON Pointerwright
  pw_build "$PW_TEST_ARCH" ON pwprobe
  PW_EXE="$PW_BUILD/$PW_TEST_ARCH/Pointerwright.exe"
  PW_PROBE="$PW_BUILD/$PW_TEST_ARCH/pwprobe.exe"
else
  source scripts/wine_env.sh
fi

started_xvfb=0
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  DISPLAY=$(cat "$PW_BUILD/run/run-display" 2>/dev/null || true)
  export DISPLAY
  if [ -z "$DISPLAY" ] || ! xdpyinfo >/dev/null 2>&1; then
    pw_start_xvfb
    started_xvfb=1
  fi
fi
pw_prefix_init

caption="$PW_CAPTION"
work="$PW_BUILD/run/try-gesture"
mkdir -p "$work"
probe() { "$PW_WINE" "$PW_PROBE" "$@" >"$work/probe.out" 2>/dev/null </dev/null; }
probe_out() { tr -d '\r' <"$work/probe.out"; }

app=""
notepad=""
# Closes a window and waits up to 5 s for it to go.
close_window() {
  probe close "$1" "$2" || return 0
  for _ in $(seq 25); do probe find "$1" "$2" || return 0; sleep 0.2; done
}
cleanup() {
  [ -n "$notepad" ] && close_window Notepad -
  [ -n "$app" ] && close_window "$caption" "$caption"
  if [ $started_xvfb = 1 ]; then
    wineserver -k >/dev/null 2>&1 || true
    pw_stop
  fi
}
trap cleanup EXIT

if probe find "$caption" "$caption"; then
  echo "Pointerwright runs already: its INI file needs ↓→=3 under [鼠标手势]."
else
  cp "$PW_EXE" "$work/Pointerwright.exe"
  # UTF-16 with a byte-order mark, as the program writes the file itself.
  printf '[鼠标手势]\r\n显示轨迹=1\r\n↓→=3\r\n' | iconv -f UTF-8 -t UTF-16LE |
    { printf '\xff\xfe'; cat; } >"$work/Pointerwright.ini"
  (cd "$work" && exec "$PW_WINE" Pointerwright.exe </dev/null >/dev/null 2>&1) &
  app=$!
  echo "Started Pointerwright with ↓→=3 in $work/Pointerwright.ini"
fi
# The gesture counts only once the mouse hook is in.
for _ in $(seq 100); do
  probe stats "$caption" "$caption" && probe_out | grep -q 'reinstalls=[0-9]' && break
  sleep 0.2
done
probe_out | grep -q 'reinstalls=[0-9]' || { echo "Pointerwright did not start"; exit 1; }

# Notepad where the gesture is drawn: at (100, 100), 500 x 400.
for v in "iWindowPosX 100" "iWindowPosY 100" "iWindowPosDX 500" "iWindowPosDY 400"; do
  set -- $v
  pw_reg 'HKCU\Software\Microsoft\Notepad' /v "$1" /t REG_DWORD /d "$2"
done
"$PW_WINE" notepad </dev/null >/dev/null 2>&1 &
notepad=$!
for _ in $(seq 100); do
  probe state Notepad - && probe_out | grep -q 'visible=1' && break
  sleep 0.2
done
probe_out | grep -q 'iconic=0 .*visible=1' || { echo "Notepad did not open"; exit 1; }
sleep 1  # until Wine has shown it on the screen
echo "Notepad: $(probe_out | grep iconic)"

# The gesture, as the README gives it: Alt held, the right button pressed
# over Notepad, four moves of 30 px down and four to the right with no
# pause between them, the button let go, and Alt a moment later.
xdotool mousemove 300 200 keydown alt mousedown 3
for y in 230 260 290 320; do xdotool mousemove 300 $y; done
for x in 330 360 390 420; do xdotool mousemove $x 320; done
xdotool mouseup 3 sleep 0.3 keyup alt

for _ in $(seq 25); do
  probe state Notepad - && probe_out | grep -q 'iconic=1' && break
  sleep 0.2
done
echo "Notepad: $(probe_out | grep iconic)"
if probe_out | grep -q 'iconic=1'; then
  echo "Notepad was minimised by the gesture ↓→."
  exit 0
fi
echo "Notepad was NOT minimised."
exit 1
