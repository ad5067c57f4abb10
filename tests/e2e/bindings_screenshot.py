"""Takes the README's picture of the gesture bindings window, under Wine,
with the end-to-end rig's own tools: a few bindings listed, a gesture just
recorded, a chord pressed in the Keys field and the binding scoped to the
program under the gesture.

    source scripts/wine_env.sh   # plus an Xvfb: pw_start_xvfb; pw_prefix_init
    PW_EXE=... PW_PROBE=... PW_EDITOR=... PW_WINE=$PW_WINE PW_WORK=... \\
        python3 tests/e2e/bindings_screenshot.py docs/binding-window.png [LANG]
"""

import os
import shutil
import subprocess
import sys

import rig
import test_bindings
import test_gestures
import test_tray

INI = ["[鼠标手势]", "↑=4", "↓=3", "←=按键:BrowserBack", "↑→=notepad.exe", "↖=10",
       "[鼠标手势:notepad.exe]", "↓→=按键:Ctrl+W", "↑↓="]
MARGIN = 8
CAPTION = 32  # room above the client area for the window's caption


def main(output, lang="en_US.UTF-8"):
    env = rig.environment()
    folder = os.path.join(env["PW_WORK"], "bindings_screenshot")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    exe = os.path.join(folder, "Pointerwright.exe")
    shutil.copyfile(env["PW_EXE"], exe)
    with open(os.path.join(folder, "Pointerwright.ini"), "wb") as f:
        f.write(rig.ini_bytes(INI))
    process = subprocess.Popen([env["PW_WINE"], exe], cwd=folder, env=dict(os.environ, LANG=lang),
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    app = rig.App(process)
    title = test_bindings.LANGUAGES[lang][0]
    try:
        if not rig.wait_until(lambda: rig.tray_icon().shown, rig.STARTUP_TIMEOUT, 0.1):
            raise SystemExit("no tray icon")
        menu = rig.open_tray_menu(min_items=10)
        submenu = menu and rig.open_submenu(menu, test_tray.SETTINGS, min_items=4)
        if not submenu:
            raise SystemExit("the menu did not open")
        rig.move_to(*submenu.item_point(test_tray.BINDINGS))
        rig.click(1)
        if not rig.wait_until(lambda: rig.window_exists(test_bindings.DIALOG, title),
                              rig.STARTUP_TIMEOUT, 0.1):
            raise SystemExit("the binding window did not open")
        window = test_bindings.BindingWindow(title)
        window.click(test_bindings.RECORD)
        start = (200, 150)
        rig.drag(3, test_gestures.stroke_points(start, [test_gestures.DOWN, test_gestures.RIGHT]),
                 key="alt", pause=test_gestures.STROKE_PAUSE)
        rig.wait_until(lambda: window.text(test_bindings.ARROWS) == "↓→", 5, 0.1)
        window.click(test_bindings.KEY)
        rig.xdotool("key", "ctrl+shift+t")
        rig.wait_until(lambda: window.text(test_bindings.KEY) == "Ctrl+Shift+T", 5, 0.1)
        window.choose_action(test_bindings.RECORDED_PROGRAM, test_bindings.SCOPE)
        rig.wait_until(lambda: window.control(test_bindings.SCOPE).text.endswith(".exe"), 5, 0.1)
        rig.move_to(*rig.NEUTRAL_POINT)
        x, y, w, h = rig.window_client(test_bindings.DIALOG, title)
        shot = rig.screenshot()
        left, top = x - MARGIN, y - CAPTION - MARGIN
        right, bottom = x + w + MARGIN, y + h + MARGIN
        rig.save_region(shot, (left, top, right, bottom), output)
    finally:
        app.stop()


if __name__ == "__main__":
    main(*sys.argv[1:])
