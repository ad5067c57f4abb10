"""Takes the README's picture of the settings window, under Wine, with the
end-to-end rig's own tools: opened through the tray menu on a file with a
few values changed and two programs excluded.

    source scripts/wine_env.sh   # plus an Xvfb: pw_start_xvfb; pw_prefix_init
    PW_EXE=... PW_PROBE=... PW_EDITOR=... PW_WINE=$PW_WINE PW_WORK=... \\
        python3 tests/e2e/options_screenshot.py docs/options-en.png [LANG]
"""

import os
import shutil
import subprocess
import sys

import rig
import test_options
import test_tray

INI = ["[设备选择]", "左键=1", "[滚轮穿透]", "滚动倍数=3", "[鼠标手势]", "显示轨迹=1",
       "[排除列表]", "mstsc.exe", "vmware.exe"]
MARGIN = 8
CAPTION = 32  # room above the client area for the window's caption


def main(output, lang="en_US.UTF-8"):
    env = rig.environment()
    folder = os.path.join(env["PW_WORK"], "options_screenshot")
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
    title = test_options.LANGUAGES[lang][0]
    try:
        if not rig.wait_until(lambda: rig.tray_icon().shown, rig.STARTUP_TIMEOUT, 0.1):
            raise SystemExit("no tray icon")
        menu = rig.open_tray_menu(min_items=10)
        submenu = menu and rig.open_submenu(menu, test_tray.SETTINGS, min_items=5)
        if not submenu:
            raise SystemExit("the menu did not open")
        rig.move_to(*submenu.item_point(test_tray.OPTIONS))
        rig.click(1)
        if not rig.wait_until(lambda: rig.window_exists(test_options.DIALOG, title),
                              rig.STARTUP_TIMEOUT, 0.1):
            raise SystemExit("the settings window did not open")
        rig.move_to(*rig.NEUTRAL_POINT)
        x, y, w, h = rig.window_client(test_options.DIALOG, title)
        shot = rig.screenshot()
        left, top = x - MARGIN, y - CAPTION - MARGIN
        right, bottom = x + w + MARGIN, y + h + MARGIN
        rig.save_region(shot, (left, top, right, bottom), output)
    finally:
        app.stop()


if __name__ == "__main__":
    main(*sys.argv[1:])
