"""The settings window, opened from the tray menu in Chinese and in
English: an interval of 5000 is refused by its name and the INI file stays
as it was, Cancel after changes leaves the file byte for byte, a
multiplier of 3 typed from the keyboard and applied makes the wheel arrive
three times over, and Notepad chosen from the windows open now joins the
exclusion list, after which a gesture over it does nothing."""

import time
import unittest

import rig
from test_bindings import DIALOG, IDOK, BindingWindow
from test_gestures import DOWN, RIGHT, LEFT_RECT, NOTEPAD, GestureTestCase, Notepad
from test_tray import OPTIONS, SETTINGS, SETTINGS_KINDS, TOP_KINDS, wheel_delta

CLICK_INTERVAL, MULTIPLIER, GESTURE, EXCLUSIONS, ADD, APPLY = 1504, 1512, 1521, 1526, 1527, 1529
ADD_WINDOWS, ADD_NAME = 1540, 1541
MESSAGE_BOX = "#32770"

LANGUAGES = {
    # LANG: the window's title, the chooser's title, the refusal of 5000 ms.
    "en_US.UTF-8": ("Pointerwright options", "Add a program to exclude",
                    "Click interval must be a whole number from 0 to 1000. Nothing was saved."),
    "zh_CN.UTF-8": ("Pointerwright 选项", "添加要排除的程序",
                    "“单击间隔”须为 0 到 1000 之间的整数。设置未保存。"),
}

# Right of Notepad, away from where the window opens in the middle.
HOVERED = ("hovered", (940, 100, 300, 260), (0x40, 0x40, 0xC0))

INI = ["; kept as written", "[鼠标手势]", "↓→=3", "[排除列表]", "calc.exe"]


class OptionsWindowTest(GestureTestCase):
    def open_options(self, title):
        menu = rig.open_tray_menu(min_items=10)
        self.assertIsNotNone(menu, "the tray menu did not open")
        self.assertEqual(menu.kinds(), TOP_KINDS, menu)
        submenu = rig.open_submenu(menu, SETTINGS, min_items=5)
        self.assertIsNotNone(submenu, "the 设置 submenu did not open")
        self.assertEqual(submenu.kinds(), SETTINGS_KINDS, submenu)
        rig.move_to(*submenu.item_point(OPTIONS))
        rig.click(1)
        self.assertTrue(rig.wait_until(lambda: rig.window_exists(DIALOG, title),
                                       rig.STARTUP_TIMEOUT, 0.1), f"no window titled {title!r}")
        return BindingWindow(title)

    def type_into(self, window, id, text):
        """Clicks into a field and types `text` over what it holds."""
        window.click(id)
        rig.xdotool("key", "End", "shift+Home")
        rig.xdotool("type", text)
        self.assertTrue(window.wait_text(id, lambda t: t == text), window.text(id))

    def message_box_text(self):
        """The text of the message box the window shows; closes it."""
        shown = rig.wait_until(lambda: rig.window_exists(MESSAGE_BOX, rig.APP_CAPTION), 10, 0.1)
        self.assertTrue(shown, "no message box")
        code, text = rig.probe("labels", MESSAGE_BOX, rig.APP_CAPTION)
        self.assertEqual(code, 0)
        rig.xdotool("key", "Return")
        gone = rig.wait_until(lambda: not rig.window_exists(MESSAGE_BOX, rig.APP_CAPTION), 5, 0.1)
        self.assertTrue(gone, "the message box stayed")
        return text

    def gesture_minimises(self, pad):
        """Draws ↓→ over Notepad; whether it was minimised (restored again)."""
        self.draw(pad.start, [DOWN, RIGHT])
        minimised = rig.wait_until(lambda: pad.state()["iconic"] == 1, 3, 0.1)
        if minimised:
            rig.show_window(NOTEPAD, pad.title, rig.SW_SHOWNORMAL)
            rig.move_window(NOTEPAD, pad.title, LEFT_RECT)
            pad.place()
        return minimised

    def choose_program(self, chooser_title, name):
        """Clicks the chooser's row of program `name` and adds it."""
        self.assertTrue(rig.wait_until(lambda: rig.window_exists(DIALOG, chooser_title),
                                       rig.EVENT_TIMEOUT, 0.1), "the chooser did not open")
        chooser = BindingWindow(chooser_title)
        rows = chooser.control(ADD_WINDOWS)
        index = next((i for i, row in enumerate(rows.items) if row.startswith(name + "\t")), None)
        self.assertIsNotNone(index, f"{name} is not offered: {rows.items}")
        x, y, w, _ = rows.rect
        rig.move_to(x + w // 2, y + 2 + rows.item_height * index + rows.item_height // 2)
        rig.click(1)
        self.assertTrue(chooser.wait_text(ADD_NAME, lambda t: t == name),
                        chooser.text(ADD_NAME))
        chooser.click(IDOK)
        self.assertTrue(rig.wait_until(lambda: not rig.window_exists(DIALOG, chooser_title),
                                       rig.EVENT_TIMEOUT, 0.1), "the chooser stayed")

    def test_values_are_refused_cancelled_applied_and_programs_excluded(self):
        for lang, (title, chooser_title, refusal) in LANGUAGES.items():
            with self.subTest(lang=lang), self.start_app(INI, wait_for_icon=True, lang=lang):
                hovered = self.open_window(*HOVERED)
                pad = Notepad(self, "excluded_" + lang[:2], LEFT_RECT)
                self.assertTrue(self.gesture_minimises(pad),
                                "the gesture does nothing even before " + self.drag_report())
                before = self.read_ini()

                # 5000 ms is refused by name; nothing is written.
                window = self.open_options(title)
                self.type_into(window, CLICK_INTERVAL, "5000")
                rig.xdotool("key", "Return")  # Enter is OK
                self.assertIn(refusal, self.message_box_text())
                self.assertTrue(rig.window_exists(DIALOG, title), "a refused OK closed the window")
                self.assertEqual(self.read_ini(), before)

                # Cancel after changes writes nothing.
                self.type_into(window, MULTIPLIER, "7")
                window.click(GESTURE)
                rig.xdotool("key", "Escape")  # Esc is Cancel
                self.assertTrue(rig.wait_until(lambda: not rig.window_exists(DIALOG, title),
                                               rig.EVENT_TIMEOUT, 0.1), "Cancel left the window")
                time.sleep(rig.SETTLE)
                self.assertEqual(self.read_ini(), before)

                # From the keyboard: the multiplier's letter, 3, Apply's letter.
                window = self.open_options(title)
                self.assertEqual(window.text(MULTIPLIER), "1", "the cancelled 7 came back")
                rig.xdotool("key", "alt+u")
                rig.xdotool("type", "3")
                rig.xdotool("key", "alt+a")
                saved = rig.wait_until(lambda: "滚动倍数=3" in rig.ini_lines(self.read_ini()), 5, 0.1)
                self.assertTrue(saved, rig.ini_lines(self.read_ini()))
                self.assertEqual(wheel_delta(hovered), 360)
                lines = rig.ini_lines(self.read_ini())
                self.assertIn("; kept as written", lines)
                self.assertIn("↓→=3", lines)

                # Notepad, chosen among the windows open now, is excluded.
                window.click(ADD)
                self.choose_program(chooser_title, "notepad.exe")
                self.assertEqual(window.control(EXCLUSIONS).items, ["calc.exe", "notepad.exe"])
                window.click(IDOK)
                self.assertTrue(rig.wait_until(lambda: not rig.window_exists(DIALOG, title),
                                               rig.EVENT_TIMEOUT, 0.1), "OK left the window")
                lines = rig.ini_lines(self.read_ini())
                self.assertEqual(lines[lines.index("[排除列表]") + 1:][:2],
                                 ["calc.exe", "notepad.exe"], lines)
                self.assertFalse(self.gesture_minimises(pad),
                                 "a gesture over excluded Notepad was carried out")
                # The right button went to Notepad, which opened its menu.
                rig.xdotool("key", "Escape")
                pad.close()
                hovered.close()


if __name__ == "__main__":
    unittest.main()
