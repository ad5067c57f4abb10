"""Takes the README's picture of the gesture bindings window, under Wine,
with the end-to-end rig's own tools: a few bindings listed, a gesture just
recorded, a chord pressed in the Keys field and the binding scoped to the
program under the gesture.

    source scripts/wine_env.sh   # plus an Xvfb: pw_start_xvfb; pw_prefix_init
    PW_EXE=... PW_PROBE=... PW_EDITOR=... PW_WINE=$PW_WINE PW_WORK=... \\
        python3 tests/e2e/bindings_screenshot.py docs/binding-window.png [LANG]
"""

import sys

import pictures
import rig
import test_bindings
import test_gestures
import test_tray

INI = ["[鼠标手势]", "↑=4", "↓=3", "←=按键:BrowserBack", "↑→=notepad.exe", "↖=10",
       "[鼠标手势:notepad.exe]", "↓→=按键:Ctrl+W", "↑↓="]


def main(output, lang="en_US.UTF-8"):
    app = pictures.start_copy("bindings_screenshot", INI, lang)
    title = test_bindings.LANGUAGES[lang][0]
    try:
        pictures.open_window(test_tray.BINDINGS, test_bindings.DIALOG, title, "binding window")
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
        pictures.save_window(test_bindings.DIALOG, title, output)
    finally:
        app.stop()


if __name__ == "__main__":
    main(*sys.argv[1:])
