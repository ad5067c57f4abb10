"""Takes the README's picture of the open tray menu with its "设置" submenu,
under Wine, with the end-to-end rig's own tools.  The menu speaks the
language of LANG: PW_LANG=zh_CN.UTF-8 before sourcing wine_env.sh for the
Chinese picture, en_US.UTF-8 for the English one.

    source scripts/wine_env.sh   # plus an Xvfb: pw_start_xvfb; pw_prefix_init
    PW_EXE=... PW_PROBE=... PW_EDITOR=... PW_WINE=$PW_WINE PW_WORK=... \\
        python3 tests/e2e/menu_screenshot.py docs/tray-menu.png
"""

import sys

import pictures
import rig

MARGIN = 12


def main(output):
    app = pictures.start_copy("menu_screenshot")
    try:
        menu, submenu = pictures.open_settings_menu()
        shot = rig.screenshot()
        left = min(menu.box[0], submenu.box[0]) - MARGIN
        top = min(menu.box[1], submenu.box[1]) - MARGIN
        right, bottom = shot.width, shot.height  # the icon in the taskbar too
        rig.save_region(shot, (left, top, right, bottom), output)
        rig.move_to(*rig.NEUTRAL_POINT)
        rig.click(1)
    finally:
        app.stop()


if __name__ == "__main__":
    main(sys.argv[1])
