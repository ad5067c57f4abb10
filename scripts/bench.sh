#!/usr/bin/env bash
# Prints the figures: the mouse hook's own work per event kind in
# nanoseconds and as a share of one CallNextHookEx of the same run (gesture
# moves and presses included), the executable's size, its idle working set
# one second after start, and the volume feature's figures (an indicator
# frame, a volume reading, 100 indicator cycles, the idle CPU share of the
# volume watch; PW_IDLE_SECONDS sets that interval, 30 by default).  Figures
# only; nothing here passes or fails on them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/wine_env.sh
source scripts/build.sh
trap pw_stop EXIT
pw_build i686 ON
[ "$PW_TEST_ARCH" = i686 ] || pw_build "$PW_TEST_ARCH" ON
pw_start_xvfb
pw_prefix_init
dir="$PW_BUILD/$PW_TEST_ARCH"

echo "== hook's own work ($PW_TEST_ARCH under $(basename "$PW_WINE"))"
"$PW_WINE" "$dir/hookbench.exe"

echo "== executable size"
for arch in i686 "$PW_TEST_ARCH"; do
  [ -f "$PW_BUILD/$arch/Pointerwright.exe" ] &&
    echo "$arch: $(stat -c %s "$PW_BUILD/$arch/Pointerwright.exe") bytes"
done | sort -u

echo "== idle working set one second after start ($PW_TEST_ARCH)"
work=$(mktemp -d "$PW_BUILD/run/bench.XXXXXX")
cp "$dir/Pointerwright.exe" "$work/"
"$PW_WINE" "$work/Pointerwright.exe" &
app=$!
caption="Pointerwright v1.61"
for i in $(seq 100); do
  "$PW_WINE" "$dir/pwprobe.exe" find "$caption" "$caption" >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 1
"$PW_WINE" "$dir/pwprobe.exe" memory "$caption" "$caption"
"$PW_WINE" "$dir/pwprobe.exe" close "$caption" "$caption" >/dev/null 2>&1 || true
wait $app || true
rm -rf "$work"

# --- volume ---------------------------------------------------------------------
export PW_EXE="$dir/Pointerwright.exe" PW_PROBE="$dir/pwprobe.exe" PW_WORK="$PW_BUILD/run/volume"
mkdir -p "$PW_WORK"
quiet=$(mktemp -d /tmp/pw-quiet.XXXXXX)  # a runtime folder with no sound server
echo "== volume indicator frame and master volume reading, no sound server ($PW_TEST_ARCH)"
XDG_RUNTIME_DIR=$quiet "$PW_WINE" "$dir/volumebench.exe" frame
echo "== the same with a PulseAudio null sink"
python3 - "$dir/volumebench.exe" <<'PY'
import os, subprocess, sys
sys.path.insert(0, os.path.join(os.environ["PW_ROOT"], "tests", "e2e"))
import rig
with rig.SoundServer(os.environ["PW_WORK"]) as sound:
    subprocess.run([os.environ["PW_WINE"], sys.argv[1], "frame"], env=dict(os.environ, **sound.env))
PY
echo "== 100 indicator cycles"
XDG_RUNTIME_DIR=$quiet "$PW_WINE" "$dir/volumebench.exe" cycles

# --- the indicator's fade and one whole show ---------------------------------------
echo "== indicator: fade step against composed frame, same run ($PW_TEST_ARCH)"
XDG_RUNTIME_DIR=$quiet "$PW_WINE" "$dir/volumebench.exe" fade
echo "== indicator: CPU share of one whole show"
XDG_RUNTIME_DIR=$quiet "$PW_WINE" "$dir/volumebench.exe" show

echo "== CPU share over ${PW_IDLE_SECONDS:-30} idle seconds, volume watch off and on"
python3 "$PW_ROOT/bench/volume_idle.py" "${PW_IDLE_SECONDS:-30}"
rm -rf "$quiet"
