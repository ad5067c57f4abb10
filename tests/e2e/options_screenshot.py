"""Takes the README's picture of the settings window, under Wine, with the
end-to-end rig's own tools: opened through the tray menu on a file with a
few values changed and two programs excluded.

    source scripts/wine_env.sh   # plus an Xvfb: pw_start_xvfb; pw_prefix_init
    PW_EXE=... PW_PROBE=... PW_EDITOR=... PW_WINE=$PW_WINE PW_WORK=... \\
        python3 tests/e2e/options_screenshot.py docs/options-en.png [LANG]
"""

import sys

import pictures
import test_options
import test_tray

INI = ["[设备选择]", "左键=1", "[滚轮穿透]", "滚动倍数=3", "[鼠标手势]", "显示轨迹=1",
       "[排除列表]", "mstsc.exe", "vmware.exe"]


def main(output, lang="en_US.UTF-8"):
    app = pictures.start_copy("options_screenshot", INI, lang)
    title = test_options.LANGUAGES[lang][0]
    try:
        pictures.open_window(test_tray.OPTIONS, test_options.DIALOG, title, "settings window")
        pictures.save_window(test_options.DIALOG, title, output)
    finally:
        app.stop()


if __name__ == "__main__":
    main(*sys.argv[1:])
