#!/usr/bin/env bash
# A soak run outside CI (minutes, not hours): 500 gestures with trails, 500
# volume notches (50 indicators) and 200 tray-menu openings through real
# input under Wine, printing the working set, the kernel handles, the
# windows and the number of hook reinstalls as it goes, and failing when
# the handles or windows grew over the run.  PW_SOAK_GESTURES,
# PW_SOAK_VOLUME and PW_SOAK_MENUS change the counts (50, 50 and 20 make a
# short run of a few minutes).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/wine_env.sh
source scripts/build.sh
trap pw_stop EXIT
pw_build "$PW_TEST_ARCH" ON
pw_start_xvfb
pw_prefix_init
dir="$PW_BUILD/$PW_TEST_ARCH"
export PW_EXE="$dir/Pointerwright.exe" PW_PROBE="$dir/pwprobe.exe" PW_EDITOR="$dir/pweditor.exe"
export PW_WORK="$dir/soak"
cd tests/e2e
python3 -m unittest -v soak
