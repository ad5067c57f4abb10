#!/usr/bin/env bash
# Retakes the pictures in docs/ of the tray menu, the gesture bindings window
# and the settings window from the current build, under Wine on an Xvfb of
# its own, with the end-to-end rig's tools: the same windows the tests open,
# so a picture never shows a menu or a window older than the program.
# The volume indicator's pictures come from e2e.test_volume and
# e2e.test_display_scale, which save them into the build's e2e folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/wine_env.sh
source scripts/build.sh
trap pw_stop EXIT
pw_build i686 ON
pw_start_xvfb
pw_prefix_init
dir="$PW_BUILD/i686"
export PW_EXE="$dir/Pointerwright.exe" PW_PROBE="$dir/pwprobe.exe" PW_EDITOR="$dir/pweditor.exe"
export PW_WORK="$dir/screenshots"
mkdir -p "$PW_WORK"
docs="$PW_ROOT/docs"
cd tests/e2e
# The tray menu speaks the language Wine runs in.
LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 python3 menu_screenshot.py "$docs/tray-menu.png"
LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 python3 menu_screenshot.py "$docs/tray-menu-en.png"
python3 bindings_screenshot.py "$docs/binding-window.png" en_US.UTF-8
python3 options_screenshot.py "$docs/options-zh.png" zh_CN.UTF-8
python3 options_screenshot.py "$docs/options-en.png" en_US.UTF-8
echo "retaken: tray-menu.png tray-menu-en.png binding-window.png options-zh.png options-en.png in $docs"
