#!/usr/bin/env bash
# Tries a mouse gesture under Wine as a user would: opens Wine's Notepad,
# holds Alt and draws down with the right button over it, and tells whether
# Notepad was minimised (exit code 0 when it was).  ↓=3 (minimise) is one of
# the bindings a new INI file starts with.
#
# When a Pointerwright runs already (scripts/run.sh), that one takes the
# gesture, on its display.  Its INI file must still bind ↓=3 under
# [鼠标手势] with gestures on; when it does not, the script names the file,
# its encoding and how to add the line, draws nothing and ends with code 2.
# Otherwise it starts a Pointerwright of its own (↓=3 and the trail), on your
# X display when there is one, else on an Xvfb of its own.  Either way it
# prints the display it draws on.
#   PW_EXE, PW_PROBE   use these builds instead of building (the tests do)
set -euo pipefail
cd "$(dirname "$0")/.."
PW_USER_LANG=1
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

# The display of a live scripts/run.sh, whose Pointerwright is there.
run_display=""
session="$PW_BUILD/run/run-$(basename "$WINEPREFIX").session"
run_pid=$(sed -n 's/^run_pid=//p' "$session" 2>/dev/null || true)
if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null &&
   ps -o args= -p "$run_pid" 2>/dev/null | grep -q 'run\.sh'; then
  source "$session"
fi

started_xvfb=0
if [ -n "$run_display" ]; then
  export DISPLAY=$run_display
  if ! xdpyinfo >/dev/null 2>&1; then
    echo "scripts/run.sh is still starting (display $DISPLAY): try again once it says \"Ctrl+C to stop\"."
    exit 1
  fi
  where="that of scripts/run.sh"
elif [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  where="yours"
else
  # A pid file of its own, so that a test run's Xvfb is left alone.
  PW_XVFB_PIDFILE="$PW_BUILD/run/try-gesture-xvfb.pid"
  pw_start_xvfb
  started_xvfb=1
  where="an Xvfb of its own; DISPLAY=$DISPLAY import -window root shot.png takes a picture"
fi
echo "X display:   $DISPLAY ($where)"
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

# The INI file's text as UTF-8, whatever its encoding (UTF-16 with a
# byte-order mark, as the program writes it, or UTF-8 or ASCII).
ini_text() {
  if [ "$(head -c 2 "$1" | od -An -tx1 | tr -d ' ')" = fffe ]; then
    iconv -f UTF-16 -t UTF-8 "$1"
  else
    cat "$1"
  fi | tr -d '\r'
}
# The value of KEY in SECTION of the INI text on stdin (the first one).
ini_value() {
  awk -v section="[$1]" -v key="$2" '
    /^[ \t]*\[/ { gsub(/[ \t]/, ""); inside = ($0 == section); next }
    inside { i = index($0, "="); if (i == 0) next
             k = substr($0, 1, i - 1); gsub(/^[ \t]+|[ \t]+$/, "", k)
             if (k != key) next
             v = substr($0, i + 1); gsub(/^[ \t]+|[ \t]+$/, "", v); print v; exit }'
}

# Tells how to bind ↓=3 in the running copy's INI file at PATH, a file the
# profile functions read only as UTF-16 (or ASCII): a line added with
# printf >> would be UTF-8 bytes the program cannot read.
ask_for_binding() {
  local ini=$1 winpath
  winpath="Z:${ini//\//\\}"
  echo "The running Pointerwright reads its settings from"
  echo "  $ini"
  echo "a UTF-16 text file (little-endian, with a byte-order mark, CR LF lines)."
  echo "$2"
  echo "Bindings are read at each gesture: no restart is needed.  Edit it in"
  echo "Wine's Notepad, which keeps the encoding:"
  echo "  DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX wine notepad '$winpath'"
  echo "or from this shell (a ↓ line already there with another value must go):"
  echo "  iconv -f UTF-16 -t UTF-8 '$ini' >/tmp/pointerwright.ini"
  echo "  grep -q '^\[鼠标手势\]' /tmp/pointerwright.ini || printf '[鼠标手势]\r\n' >>/tmp/pointerwright.ini"
  echo "  sed -i 's/^\[鼠标手势\]\r\?\$/&\n↓=3\r/' /tmp/pointerwright.ini"
  echo "  { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE /tmp/pointerwright.ini; } >'$ini'"
  echo
  echo "Then run this script again."
}

if probe find "$caption" "$caption"; then
  # Its INI file lies beside its executable, whose path its process names.
  probe modules "$caption" "$caption" || true
  exe=$(probe_out | sed -n 's/^module=//p' | head -n 1)
  ini="${exe%.*}.ini"
  case "$ini" in
    [Zz]:*) ini=${ini:2}; ini=${ini//\\//} ;;
    *) ini=$("$PW_WINE" winepath -u "$ini" 2>/dev/null | tr -d '\r') ;;
  esac
  echo "Pointerwright runs already: it takes the gesture ↓ (settings: $ini)."
  if [ ! -f "$ini" ]; then
    echo "Its settings file is not there: it runs on the defaults, which bind no gesture."
    exit 2
  fi
  bound=$(ini_text "$ini" | ini_value 鼠标手势 ↓)
  switch=$(ini_text "$ini" | ini_value 功能设置 鼠标手势)
  if [ "$switch" = 0 ]; then
    ask_for_binding "$ini" "Gestures are off in it (鼠标手势=0 under [功能设置]): switch them on in the tray menu."
    exit 2
  fi
  if [ "$bound" != 3 ]; then
    if [ -z "$bound" ]; then
      ask_for_binding "$ini" "It binds no ↓ under [鼠标手势]; a new file starts with ↓=3 (minimise)."
    else
      ask_for_binding "$ini" "It binds ↓=$bound under [鼠标手势], not ↓=3 (minimise) as a new file does."
    fi
    exit 2
  fi
else
  cp "$PW_EXE" "$work/Pointerwright.exe"
  # UTF-16 with a byte-order mark, as the program writes the file itself.
  printf '[鼠标手势]\r\n显示轨迹=1\r\n↓=3\r\n' | iconv -f UTF-8 -t UTF-16LE |
    { printf '\xff\xfe'; cat; } >"$work/Pointerwright.ini"
  (cd "$work" && exec "$PW_WINE" Pointerwright.exe </dev/null >/dev/null 2>&1) &
  app=$!
  echo "Started Pointerwright with ↓=3 and the trail in $work/Pointerwright.ini"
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
# over Notepad, four moves of 30 px down with no pause between them, the
# button let go, and Alt a moment later.
xdotool mousemove 300 200 keydown alt mousedown 3
for y in 230 260 290 320; do xdotool mousemove 300 $y; done
xdotool mouseup 3 sleep 0.3 keyup alt

for _ in $(seq 25); do
  probe state Notepad - && probe_out | grep -q 'iconic=1' && break
  sleep 0.2
done
echo "Notepad: $(probe_out | grep iconic)"
if probe_out | grep -q 'iconic=1'; then
  echo "Notepad was minimised by the gesture ↓."
  exit 0
fi
echo "Notepad was NOT minimised."
exit 1
