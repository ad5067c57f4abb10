#!/usr/bin/env bash
# Prints the performance and size figures, each block with a line saying
# what its figures are and what they should be, and for each goal a line of
# its own saying "goal met" or "goal missed" with the figure compared (and,
# where a measurement of the run shows that Wine is why a goal is missed,
# which condition of Wine).  Nothing here fails on them: the script ends
# well whatever the figures.  Blocks: the size of the executable that
# ships, the mouse hook's own work, gesture recognition of hand-drawn
# strokes, the idle working set, the volume feature.
#   PW_BENCH_QUICK=1   shortest settings (few rounds, 2 idle seconds): a
#                      check that every block still runs, not figures to quote
#   PW_IDLE_SECONDS    idle interval of the CPU share (default 30, quick 2)
#   PW_BENCH_REUSE=1   use the builds, X display and Wine prefix of the test
#                      run this is part of (ctest sets it); start and stop
#                      nothing
set -euo pipefail
cd "$(dirname "$0")/.."
quick=${PW_BENCH_QUICK:-0}
idle_seconds=${PW_IDLE_SECONDS:-$([ "$quick" = 1 ] && echo 2 || echo 30)}
mode=$([ "$quick" = 1 ] && echo quick || echo full)

# Says what it starts on (and where its output goes) before it starts, and
# how long it took after: a build can take minutes.
step() {
  local what=$1 detail=$2 started=$SECONDS
  shift 2
  echo "bench: $what ($detail) ..."
  "$@" || return 1
  echo "bench: $what took $((SECONDS - started)) s"
}

if [ "${PW_BENCH_REUSE:-0}" = 1 ]; then
  source scripts/wine_env.sh
  [ -n "${DISPLAY:-}" ] || { echo "bench: PW_BENCH_REUSE needs the DISPLAY of the test run" >&2; exit 1; }
else
  bash scripts/setup.sh
  source scripts/wine_env.sh
  source scripts/build.sh
  trap pw_stop EXIT
  step "building i686" "the program, its tests and the benchmarks; log: $PW_BUILD/run/build-i686.log" \
    pw_build i686 ON
  [ "$PW_TEST_ARCH" = i686 ] ||
    step "building $PW_TEST_ARCH" "where the figures are taken; log: $PW_BUILD/run/build-$PW_TEST_ARCH.log" \
      pw_build "$PW_TEST_ARCH" ON
  pw_start_xvfb
  step "starting Wine" "prefix $WINEPREFIX" pw_prefix_init
fi
dir="$PW_BUILD/$PW_TEST_ARCH"
caption="$PW_CAPTION"
# Wine's audio drivers and the sound libraries beneath them talk on the
# standard error of every process that plays or reads the volume; that
# goes here instead of between the figures.
noise="$PW_BUILD/run/bench-noise.log"
: >"$noise"
echo "Figures of $PW_TEST_ARCH under $(basename "$PW_WINE") ($mode run); messages of the audio libraries go to $noise"

block() { printf '\n== %s\n' "$1"; }

# --- size ----------------------------------------------------------------------
block "size of the executable that ships"
echo "What: Pointerwright.exe for i686 stripped, as the release zip holds it, and its"
echo "largest sections.  Goal: at most 200 KB (204,800 bytes)."
if [ -f "$PW_BUILD/i686/Pointerwright.exe" ]; then
  stripped=$(mktemp "$PW_BUILD/run/stripped.XXXXXX")
  i686-w64-mingw32-strip -o "$stripped" "$PW_BUILD/i686/Pointerwright.exe"
  python3 bench/pe_sections.py "$stripped" 5 204800
  rm -f "$stripped"
else
  echo "(no i686 build in $PW_BUILD/i686)"
fi

# --- the hook ------------------------------------------------------------------
block "the mouse hook's own work"
"$PW_WINE" "$dir/hookbench.exe" "$mode" 2>>"$noise" | tr -d '\r'

# --- gestures -----------------------------------------------------------------
block "gestures drawn by hand, recognised as meant"
echo "What: the share of gestures read as the arrows meant, by mouse report rate and hand"
echo "speed: one to three strokes of 80-260 px in any direction, each with the minimum-jerk"
echo "profile of a hand, a slight arc and half a pixel of shake, all within the 1.5 s"
echo "budget; at 192 dpi the same strokes twice as large.  Goal: at least 99 % in every cell"
echo "(judged on the lowest cell of each table)."
"$PW_WINE" "$dir/gesturebench.exe" "$mode" 2>>"$noise" | tr -d '\r'

# --- working set ---------------------------------------------------------------
block "idle working set"
echo "What: the memory Pointerwright holds in RAM one second after start, idle."
echo "Goal: none set; compare runs (Wine's own libraries are most of it)."
work=$(mktemp -d "$PW_BUILD/run/bench.XXXXXX")
cp "$dir/Pointerwright.exe" "$work/"
"$PW_WINE" "$work/Pointerwright.exe" </dev/null >/dev/null 2>>"$noise" &
app=$!
for i in $(seq 100); do
  "$PW_WINE" "$dir/pwprobe.exe" find "$caption" "$caption" >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 1
bytes=$("$PW_WINE" "$dir/pwprobe.exe" memory "$caption" "$caption" 2>>"$noise" | tr -d '\r' |
        sed -n 's/^workingset=\([0-9]*\)$/\1/p')
if [ -n "$bytes" ]; then
  awk -v b="$bytes" 'BEGIN { printf "working set: %.1f MB\n", b / 1048576 }'
else
  echo "working set: not read (the program did not start?)"
fi
"$PW_WINE" "$dir/pwprobe.exe" close "$caption" "$caption" >/dev/null 2>&1 || true
wait $app || true
rm -rf "$work"

# --- volume --------------------------------------------------------------------
export PW_EXE="$dir/Pointerwright.exe" PW_PROBE="$dir/pwprobe.exe" PW_EDITOR="$dir/pweditor.exe"
export PW_WORK="$PW_BUILD/run/volume" PW_NOISE="$noise"
mkdir -p "$PW_WORK"
quiet=$(mktemp -d /tmp/pw-quiet.XXXXXX)  # a runtime folder with no sound server
# volumebench with the given arguments, without a sound server or with a
# PulseAudio null sink (where Core Audio finds an endpoint).
without_sound() {
  XDG_RUNTIME_DIR=$quiet "$PW_WINE" "$dir/volumebench.exe" "$@" 2>>"$noise" | tr -d '\r'
}
with_null_sink() {
  python3 - "$dir/volumebench.exe" "$@" <<'PY' | tr -d '\r'
import os, subprocess, sys
sys.path.insert(0, os.path.join(os.environ["PW_ROOT"], "tests", "e2e"))
import rig
with rig.SoundServer(os.environ["PW_WORK"]) as sound, open(os.environ["PW_NOISE"], "ab") as noise:
    subprocess.run([os.environ["PW_WINE"]] + sys.argv[1:], env=dict(os.environ, **sound.env),
                   stderr=noise, check=True)
PY
}
block "volume indicator frame and master volume reading, no sound server"
without_sound frame "$mode"
block "the same with a PulseAudio null sink"
with_null_sink frame "$mode"
block "indicator cycles"
without_sound cycles "$mode"
block "indicator: a fade step against a composed frame, same run ($PW_TEST_ARCH)"
echo "What: one step of the fade (the kept picture handed over with a new constant alpha)"
echo "against one composed frame, at 96 and at 192 dpi.  Goal: a fade step costs at most"
echo "a tenth of a composed frame.  First, whether the screen shows a blend-only update"
echo "(all a step would need; where it does not, a step hands the kept pixels over again)."
without_sound fade "$mode"
block "indicator: CPU share of one whole show, no sound server"
without_sound show "$mode"
block "the same with a PulseAudio null sink"
with_null_sink show "$mode"
block "CPU share over $idle_seconds idle seconds, volume watch off and on"
echo "What: the CPU time of an idle Pointerwright and of Wine's server, as a share of"
echo "one core.  Goal: the watch costs at most 0.5 % of one core: watch on less watch"
echo "off, the program's share and the server's (which works for it) together."
python3 "$PW_ROOT/bench/volume_idle.py" "$idle_seconds" 2>>"$noise"
rm -rf "$quiet"
