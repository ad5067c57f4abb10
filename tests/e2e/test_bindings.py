"""The gesture bindings window, opened from the tray menu: a gesture drawn
over Wine's Notepad is recorded rather than performed, bound to an action
chosen by name and saved into the INI file beside every line already
there; the next such gesture performs it, and once the binding is deleted
the gesture does nothing again.  A chord pressed in its key field is bound
for the program under the recorded gesture alone.  The window speaks the
language of the user's system."""

import time
import unittest

import rig
from test_gestures import DOWN, RIGHT, GestureTestCase, LEFT_RECT, Notepad
from test_tray import BINDINGS, SETTINGS, SETTINGS_KINDS, TOP_KINDS

DIALOG = "#32770"
COMBO_LIST = "ComboLBox"
IDOK, IDCANCEL, IDNO = 1, 2, 7
LIST, ARROWS, RECORD, STATUS, ACTION, COMMAND, BROWSE, DELETE, KEY, SCOPE, PROGRAM = \
    range(1401, 1412)

LANGUAGES = {
    # LANG: the window's title, the start of its status line while recording,
    # after a gesture of no arrows and after Esc, the existing binding as
    # listed, the new one as listed.
    "zh_CN.UTF-8": ("手势绑定", "正在录制", "这次手势没有识别出方向", "已停止录制",
                    "↑\t所有程序\t最大化", "↓→\t所有程序\t最小化"),
    "en_US.UTF-8": ("Gesture bindings", "Recording", "That gesture gave no arrows",
                    "Recording stopped", "↑\tEvery program\tMaximize",
                    "↓→\tEvery program\tMinimize"),
}
MINIMISE_INDEX = 2  # 置顶, 取消置顶, 最小化, ...
KEY_INDEX = 12      # the eleven window actions, 命令行, 按键…
RECORDED_PROGRAM = 1  # 所有程序, 手势下的程序, 指定程序

INI = [
    "; my settings", "",
    "[功能设置]", "鼠标手势=1", "",
    "[鼠标手势]", "; bound by hand", "↑=4", "",
    "[排除列表]", "calc.exe",
]


def with_binding(lines, binding):
    """The lines with `binding` as the last non-blank line of [鼠标手势]."""
    start = lines.index("[鼠标手势]")
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("[")), len(lines))
    while end > start + 1 and not lines[end - 1].strip():
        end -= 1
    return lines[:end] + [binding] + lines[end:]


def raw_lines(data):
    """Every line of a UTF-16LE file with BOM, blank ones and comments too."""
    if not data.startswith(b"\xff\xfe"):
        raise AssertionError(f"not UTF-16 with its mark: {data[:16]!r}")
    return data[2:].decode("utf-16-le").split("\r\n")[:-1]


def section_lines(lines, name):
    """The non-blank lines of section [name], or None without one."""
    if f"[{name}]" not in lines:
        return None
    start = lines.index(f"[{name}]") + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("[")), len(lines))
    return [line for line in lines[start:end] if line.strip()]


class BindingWindow:
    def __init__(self, title):
        self.title = title

    def controls(self):
        return rig.dialog_controls(DIALOG, self.title)

    def control(self, id):
        controls = self.controls()
        if not controls or id not in controls:
            raise AssertionError(f"no control {id} in the binding window: {controls}")
        return controls[id]

    def text(self, id):
        return self.control(id).text

    def click(self, id):
        rig.move_to(*self.control(id).centre)
        rig.click(1)

    def wait_text(self, id, predicate, timeout=rig.EVENT_TIMEOUT):
        return rig.wait_until(lambda: predicate(self.text(id)), timeout, 0.1)

    def choose_action(self, index, combo_id=ACTION):
        """Opens the list of actions (or another drop-down list) and clicks
        its index-th entry."""
        combo = self.control(combo_id)
        self.click(combo_id)
        lists = rig.wait_until(lambda: rig.visible_windows(COMBO_LIST), rig.EVENT_TIMEOUT, 0.1)
        if not lists:
            raise AssertionError("the list of actions did not open")
        x, y, w, _ = lists[0]
        rig.move_to(x + w // 2, y + combo.item_height * index + combo.item_height // 2)
        rig.click(1)

    def select_row(self, index):
        box = self.control(LIST)
        x, y, w, _ = box.rect
        rig.move_to(x + w // 2, y + 2 + box.item_height * index + box.item_height // 2)
        rig.click(1)


class BindingWindowTest(GestureTestCase):
    def open_binding_window(self, title):
        menu = rig.open_tray_menu(min_items=10)
        self.assertIsNotNone(menu, "the tray menu did not open")
        self.assertEqual(menu.kinds(), TOP_KINDS, menu)
        submenu = rig.open_submenu(menu, SETTINGS, min_items=4)
        self.assertIsNotNone(submenu, "the 设置 submenu did not open")
        self.assertEqual(submenu.kinds(), SETTINGS_KINDS, submenu)
        rig.move_to(*submenu.item_point(BINDINGS))
        rig.click(1)
        self.assertTrue(rig.wait_until(lambda: rig.window_exists(DIALOG, title),
                                       rig.STARTUP_TIMEOUT, 0.1),
                        f"no window titled {title!r}")
        return BindingWindow(title)

    def test_drawn_gesture_is_recorded_bound_performed_and_deleted(self):
        lang = "zh_CN.UTF-8"
        title, recording, _, _, existing, new = LANGUAGES[lang]
        with self.start_app(INI, wait_for_icon=True, lang=lang):
            pad = Notepad(self, "bound", LEFT_RECT)
            # As the start left it: the switches written back.
            before = raw_lines(self.read_ini())
            bound = with_binding(before, "↓→=3")
            window = self.open_binding_window(title)
            self.assertEqual(window.control(LIST).items, [existing])

            window.click(RECORD)
            self.assertTrue(window.wait_text(STATUS, lambda t: t.startswith(recording)),
                            window.text(STATUS))
            self.draw(pad.start, [DOWN, RIGHT])
            self.assertTrue(window.wait_text(ARROWS, lambda t: t == "↓→"),
                            f"arrows shown: {window.text(ARROWS)!r} " + self.drag_report())
            time.sleep(rig.SETTLE)
            self.assertEqual(pad.state()["iconic"], 0, "the recorded gesture was performed")
            self.assertEqual(raw_lines(self.read_ini()), before, "recording wrote to the file")
            # Nothing is chosen for the new arrows: Enter saves nothing yet.
            self.assertEqual(window.text(ACTION), "")
            self.assertFalse(window.control(IDOK).enabled, "Save before an action is chosen")
            rig.xdotool("key", "Return")
            time.sleep(rig.SETTLE)
            self.assertEqual(raw_lines(self.read_ini()), before, "Enter bound an unchosen action")

            window.choose_action(MINIMISE_INDEX)
            self.assertTrue(window.wait_text(ACTION, lambda t: t == "最小化"), window.text(ACTION))
            # Enter saves, wherever the focus is (here: the list of actions).
            rig.xdotool("key", "Return")
            self.assertTrue(rig.wait_until(lambda: raw_lines(self.read_ini()) == bound, 5, 0.1),
                            raw_lines(self.read_ini()))
            self.assertEqual(window.control(LIST).items, [existing, new])

            # The binding holds at once, without a restart.
            self.draw(pad.start, [DOWN, RIGHT])
            self.assert_state_becomes(pad, {"iconic": 1})

            rig.show_window("Notepad", pad.title, rig.SW_SHOWNORMAL)
            pad.place()

            # Recorded again, the arrows show what they are bound to; binding
            # them anew asks first, and "否" keeps the old binding.
            window.click(RECORD)
            self.assertTrue(window.wait_text(STATUS, lambda t: t.startswith(recording)))
            self.draw(pad.start, [DOWN, RIGHT])
            self.assertTrue(window.wait_text(STATUS, lambda t: t == "这个手势已绑定：最小化"),
                            window.text(STATUS) + " " + self.drag_report())
            self.assertEqual(pad.state()["iconic"], 0, "the recorded gesture was performed")
            window.choose_action(MINIMISE_INDEX + 1)
            self.assertTrue(window.wait_text(ACTION, lambda t: t == "最大化"), window.text(ACTION))
            window.click(IDOK)
            question = rig.wait_until(lambda: rig.dialog_controls(DIALOG, rig.APP_CAPTION),
                                      rig.EVENT_TIMEOUT, 0.1)
            self.assertTrue(question, "no question before replacing the binding")
            texts = " ".join(c.text for c in question.values())
            self.assertIn("↓→ 已绑定到“最小化”", texts)
            rig.move_to(*question[IDNO].centre)
            rig.click(1)
            self.assertTrue(rig.wait_until(lambda: not rig.window_exists(DIALOG, rig.APP_CAPTION),
                                           rig.EVENT_TIMEOUT, 0.1))
            time.sleep(rig.SETTLE)
            self.assertEqual(raw_lines(self.read_ini()), bound, "replaced without a yes")

            window.select_row(1)
            self.assertTrue(window.wait_text(ARROWS, lambda t: t == "↓→"), window.text(ARROWS))
            window.click(DELETE)
            self.assertTrue(rig.wait_until(lambda: raw_lines(self.read_ini()) == before, 5, 0.1),
                            raw_lines(self.read_ini()))
            self.assertEqual(window.control(LIST).items, [existing])

            self.draw(pad.start, [DOWN, RIGHT])
            time.sleep(1.5)
            self.assertEqual(pad.state()["iconic"], 0, "a deleted binding still acts")

    def test_chord_pressed_in_the_window_is_bound_for_the_program_under_the_gesture(self):
        lang = "en_US.UTF-8"
        title = LANGUAGES[lang][0]
        with self.start_app(INI, wait_for_icon=True, lang=lang):
            pad = Notepad(self, "chord", LEFT_RECT)
            before = raw_lines(self.read_ini())
            window = self.open_binding_window(title)
            window.click(RECORD)
            self.assertTrue(window.wait_text(STATUS, lambda t: t.startswith("Recording")),
                            window.text(STATUS))
            self.draw(pad.start, [DOWN, RIGHT])
            self.assertTrue(window.wait_text(ARROWS, lambda t: t == "↓→"),
                            f"arrows shown: {window.text(ARROWS)!r} " + self.drag_report())
            self.assertEqual(window.text(ACTION), "", "an action was chosen for the user")
            self.assertFalse(window.control(IDOK).enabled)

            # The chord goes into the field, not to the window's buttons:
            # Alt+S is no "&Save" there.
            window.click(KEY)
            rig.xdotool("key", "alt+s")
            self.assertTrue(window.wait_text(KEY, lambda t: t == "Alt+S"), window.text(KEY))
            time.sleep(rig.SETTLE)
            self.assertEqual(raw_lines(self.read_ini()), before, "Alt+S saved")
            rig.xdotool("key", "ctrl+shift+t")
            self.assertTrue(window.wait_text(KEY, lambda t: t == "Ctrl+Shift+T"), window.text(KEY))
            self.assertEqual(window.text(ACTION), "Key…", "pressing keys chooses Key…")
            self.assertTrue(window.control(IDOK).enabled)

            window.choose_action(RECORDED_PROGRAM, SCOPE)
            self.assertTrue(window.wait_text(
                SCOPE, lambda t: t == "Program under the gesture: notepad.exe"),
                window.text(SCOPE))
            window.click(IDOK)
            self.assertTrue(rig.wait_until(
                lambda: section_lines(raw_lines(self.read_ini()), "鼠标手势:notepad.exe"), 5, 0.1),
                raw_lines(self.read_ini()))
            after = raw_lines(self.read_ini())
            self.assertEqual(section_lines(after, "鼠标手势:notepad.exe"), ["↓→=按键:Ctrl+Shift+T"])
            self.assertEqual(section_lines(after, "鼠标手势"), section_lines(before, "鼠标手势"),
                             "every program's bindings changed")
            self.assertEqual(after[:len(before)], before, "the lines already there changed")
            self.assertIn("↓→\tnotepad.exe\tKey Ctrl+Shift+T", window.control(LIST).items)

    def test_window_speaks_the_language_of_the_system(self):
        for lang, (title, recording, no_arrows, stopped, existing, _) in LANGUAGES.items():
            with self.subTest(lang), self.start_app(INI, wait_for_icon=True, lang=lang) as app:
                window = self.open_binding_window(title)
                self.assertEqual(window.control(LIST).items, [existing])
                window.click(RECORD)
                self.assertTrue(window.wait_text(STATUS, lambda t: t.startswith(recording)),
                                window.text(STATUS))
                # A click with the hotkey: a gesture without arrows.
                self.draw(rig.NEUTRAL_POINT, [])
                self.assertTrue(window.wait_text(STATUS, lambda t: t.startswith(no_arrows)),
                                window.text(STATUS))
                self.assertEqual(window.text(ARROWS), "", "a gesture of no arrows was recorded")
                # A second choice in the menu brings the same window forward.
                self.open_binding_window(title)
                self.assertEqual(len(rig.visible_windows(DIALOG)), 1)
                # Esc ends a recording; with none running it closes the window.
                window.click(RECORD)
                self.assertTrue(window.wait_text(STATUS, lambda t: t.startswith(recording)))
                rig.xdotool("key", "Escape")
                self.assertTrue(window.wait_text(STATUS, lambda t: t.startswith(stopped)),
                                window.text(STATUS))
                rig.xdotool("key", "Escape")
                self.assertTrue(rig.wait_until(lambda: not rig.window_exists(DIALOG, title),
                                               rig.EVENT_TIMEOUT, 0.1), "Esc left the window open")
                self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    unittest.main()
