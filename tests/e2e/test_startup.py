"""Starting Pointerwright: the INI file it leaves beside the exe, what a
second start does, and what closing it leaves behind."""

import time
import unittest

import rig
from test_gestures import DOWN, GestureTestCase

# The file a first start writes when there is none: the nine switches with
# their defaults, in the order the tray menu lists them.
DEFAULT_INI = [
    "[修复功能]",
    "单击=1",
    "释放=1",
    "滚动=1",
    "[设备选择]",
    "左键=0",
    "右键=0",
    "中键=0",
    "[功能设置]",
    "滚轮穿透=1",
    "音量控制=1",
    "鼠标手势=1",
    "显示图标=1",
    "全屏让路=1",
]

# And after them the gesture bindings a new file starts with.
STARTER_BINDINGS = [
    "[鼠标手势]",
    "←=按键:BrowserBack",
    "→=按键:BrowserForward",
    "↑=4",
    "↓=3",
    "↓↑=5",
    "↑↓=按键:F5",
]

ALPHA = ("alpha", (140, 120, 320, 220), (0xC0, 0x40, 0x40))
# Tall enough for a downward stroke of 192 px from near its top.
TALL = ("tall", (200, 60, 360, 420), (0x40, 0x60, 0xC0))


def try_ini_lines(path):
    """The INI file's lines, or None while it is missing or half written."""
    try:
        with open(path, "rb") as f:
            return rig.ini_lines(f.read())
    except (OSError, UnicodeDecodeError, AssertionError):
        return None


class IniFileTest(rig.E2ETestCase):
    def test_first_start_writes_the_default_ini_as_utf16(self):
        # Under this locale the ANSI code page has no Chinese: only a UTF-16
        # file keeps the names.
        app = self.start_app(lang="C.UTF-8")
        # The file appears while the program runs, not only when it ends.
        written = rig.wait_until(
            lambda: try_ini_lines(self.ini) == DEFAULT_INI + STARTER_BINDINGS, 10)
        self.assertTrue(written, f"INI now: {try_ini_lines(self.ini)}")
        self.assertEqual(app.close(), 0)
        data = self.read_ini()
        self.assertEqual(data[:2], b"\xff\xfe")
        self.assertEqual(rig.ini_lines(data), DEFAULT_INI + STARTER_BINDINGS)
        self.assertNotIn("?", data[2:].decode("utf-16-le"))

    def test_start_keeps_user_values_and_normalises_the_switches(self):
        # (line as the user typed it, line after a start); None: not in the
        # file before the start.
        rows = [
            ("; 我的鼠标设置", "; 我的鼠标设置"),
            ("[修复功能]", "[修复功能]"),
            ("单击=7", "单击=1"),
            ("释放=abc", "释放=0"),
            ("滚动=-5", "滚动=1"),
            ("[修复参数]", "[修复参数]"),
            ("单击间隔=30", "单击间隔=30"),
            ("释放间隔=0x10", "释放间隔=0x10"),
            ("我的备注=不要改", "我的备注=不要改"),
            ("[设备选择]", "[设备选择]"),
            ("左键= 12", "左键=1"),
            # 右键 missing: written with its default at the section's end
            (None, "右键=0"),
            (None, "中键=0"),
            ("[滚轮穿透]", "[滚轮穿透]"),
            ("滚动倍数=3", "滚动倍数=3"),
            ("提前窗口=0", "提前窗口=0"),
            ("[功能设置]", "[功能设置]"),
            ("滚轮穿透=1", "滚轮穿透=1"),
            ("音量控制=", "音量控制=1"),   # empty: the default
            ("鼠标手势=0", "鼠标手势=0"),
            # 显示图标 missing; 调试模式 missing and never written
            (None, "显示图标=1"),
            (None, "全屏让路=1"),
        ]
        self.write_ini([typed for typed, _ in rows if typed is not None])
        app = self.start_app()
        self.assertEqual(app.close(), 0)
        self.assertEqual(rig.ini_lines(self.read_ini()), [after for _, after in rows])


class StarterBindingsTest(GestureTestCase):
    def test_down_minimises_a_window_after_a_first_start(self):
        window = self.open_window(*TALL)
        app = self.start_gestures(None)
        self.assertTrue(
            rig.wait_until(lambda: try_ini_lines(self.ini) == DEFAULT_INI + STARTER_BINDINGS, 10),
            f"INI now: {try_ini_lines(self.ini)}")
        x, y, width, _ = window.client
        self.draw((x + width // 2, y + 30), [DOWN])
        minimised = rig.wait_until(
            lambda: (rig.window_state(rig.PROBE_CLASS, window.name) or {}).get("iconic"),
            rig.EVENT_TIMEOUT, 0.1)
        self.assertTrue(minimised, f"state {rig.window_state(rig.PROBE_CLASS, window.name)} "
                                   + self.drag_report())
        self.assertEqual(app.close(), 0)
        # A start with a file that has none leaves its gestures alone, and
        # the same stroke does nothing.
        rig.show_window(rig.PROBE_CLASS, window.name, rig.SW_SHOWNORMAL)
        self.assertTrue(rig.wait_until(
            lambda: rig.screenshot().pixel(*window.centre) == window.colour, 10, 0.1))
        user = ["[鼠标手势]", "↓↓=3"]
        app = self.start_gestures(user)
        self.draw((x + width // 2, y + 30), [DOWN])
        time.sleep(rig.SETTLE)
        self.assertEqual(rig.window_state(rig.PROBE_CLASS, window.name)["iconic"], 0,
                         self.drag_report())
        self.assertEqual(app.close(), 0)
        self.assertEqual(rig.ini_lines(self.read_ini()), user + DEFAULT_INI)


class SecondStartTest(rig.E2ETestCase):
    def test_second_start_exits_at_once_and_the_first_keeps_working(self):
        first = self.start_app(["[滚轮穿透]", "滚动倍数=3"], wait_for_icon=True)
        icon = rig.tray_icon()
        # A changed file shows whether the second start loaded or saved it.
        edited = rig.ini_bytes(["[修复功能]", "单击=5", "[滚轮穿透]", "滚动倍数=3"])
        with open(self.ini, "wb") as f:
            f.write(edited)

        second = self.launch()
        self.assertEqual(second.wait_exit(), 0, "the second start should end at once")

        self.assertTrue(first.running())
        self.assertTrue(first.window_exists())
        self.assertEqual(self.read_ini(), edited)
        after = rig.tray_icon()
        self.assertTrue(after.shown, after)
        self.assertEqual(after.box, icon.box, "the taskbar should still hold one icon")
        # The first one still forwards and multiplies the wheel.
        window = self.open_window(*ALPHA)
        rig.move_to(*window.centre)
        rig.wheel(rig.WHEEL_AWAY)
        self.assertEqual([m.split()[1] for m in window.wait_for_count("WM_MOUSEWHEEL", 1)],
                         ["delta=360"])


def main_window_count():
    code, out = rig.probe("count", rig.APP_CAPTION, rig.APP_CAPTION)
    if code != 0 or not out.startswith("count="):
        raise AssertionError(f"probe count failed: {code} {out!r}")
    return int(out.strip()[len("count="):])


class StartRaceTest(rig.E2ETestCase):
    ROUNDS = 20

    def test_two_starts_at_the_same_instant_leave_exactly_one(self):
        for round_ in range(self.ROUNDS):
            with self.subTest(round=round_):
                pair = [self.launch(), self.launch()]
                # One of them gives way at once, with code 0.
                ended = rig.wait_until(lambda: [a for a in pair if not a.running()],
                                       rig.STARTUP_TIMEOUT)
                self.assertEqual(len(ended), 1, "both ended" if ended else "neither ended")
                self.assertEqual(ended[0].wait_exit(), 0)
                survivor = pair[0] if ended[0] is pair[1] else pair[1]
                self.assertTrue(rig.wait_until(survivor.window_exists, rig.STARTUP_TIMEOUT))
                # Give a late second window time to appear before counting.
                time.sleep(0.3)
                self.assertEqual(main_window_count(), 1)
                self.assertTrue(survivor.running())
                self.assertEqual(survivor.close(), 0)


class ClosingTest(rig.E2ETestCase):
    CASES = [
        # (description, 显示图标, icon expected while running)
        ("icon shown", "1", True),
        ("icon hidden", "0", False),
    ]

    def test_wm_close_ends_the_program_and_removes_the_icon(self):
        window = self.open_window(*ALPHA)
        for description, show_icon, icon_expected in self.CASES:
            ini = ["[功能设置]", "显示图标=" + show_icon, "[滚轮穿透]", "滚动倍数=3"]
            with self.subTest(description), self.start_app(ini) as app:
                # A multiplied notch shows the program has finished starting.
                rig.move_to(*window.centre)
                window.forget()
                rig.wheel(rig.WHEEL_AWAY)
                wheel = window.wait_for_count("WM_MOUSEWHEEL", 1)
                self.assertEqual([m.split()[1] for m in wheel], ["delta=360"])
                shown = rig.wait_until(lambda: rig.tray_icon().shown,
                                       rig.STARTUP_TIMEOUT if icon_expected else 1.0, 0.1)
                self.assertEqual(shown, icon_expected, rig.tray_icon())

                self.assertEqual(app.close(), 0)
                self.assertFalse(app.window_exists())
                gone = rig.wait_until(lambda: not rig.tray_icon().shown, 5, 0.1)
                self.assertTrue(gone, f"tray icon left behind: {rig.tray_icon()}")
                # Without the program the wheel is Wine's own again: one notch
                # to the window under the cursor, not multiplied.
                window.forget()
                rig.wheel(rig.WHEEL_AWAY)
                wheel = window.wait_for_count("WM_MOUSEWHEEL", 1)
                self.assertEqual([m.split()[1] for m in wheel], ["delta=120"])


def balloons():
    """The texts of the tray balloons shown now."""
    code, out = rig.probe("balloons")
    if code != 0:
        return []
    return [text.strip("\r\n").replace("\r", "") for text in out.split("balloon\n")[1:]]


MESSAGE_BOX = "#32770"


class UnreadableValueTest(rig.E2ETestCase):
    """A value that does not read as a number is named once at start, with
    the value as typed, in the user's language; the start still writes the
    switch back as 0."""

    # LANG, and a piece of the lead that language gets.
    LANGUAGES = [("en_US.UTF-8", "are not numbers"), ("zh_CN.UTF-8", "不是数字")]

    def test_a_balloon_names_the_unreadable_switch_as_typed(self):
        for lang, lead in self.LANGUAGES:
            with self.subTest(lang=lang):
                ini = ["[功能设置]", "鼠标手势=yes", "[音量控制]", "快捷键= Ctrl ",
                       "[滚轮穿透]", "滚动倍数=3倍"]
                with self.start_app(ini, wait_for_icon=True, lang=lang) as app:
                    shown = rig.wait_until(lambda: [b for b in balloons() if "鼠标手势" in b],
                                           10, 0.3)
                    self.assertTrue(shown, f"no balloon names the key: {balloons()}")
                    text = shown[0]
                    self.assertIn(lead, text)
                    self.assertIn("Pointerwright.ini", text)
                    lines = text.split("\n")
                    self.assertIn("[功能设置] 鼠标手势=yes", lines)
                    self.assertIn("[音量控制] 快捷键=Ctrl", lines)
                    # "3倍" reads as 3: not named.
                    self.assertFalse([l for l in lines if "滚动倍数" in l], text)
                    self.assertEqual(app.close(), 0)
                self.assertIn("鼠标手势=0", rig.ini_lines(self.read_ini()))
                self.assertTrue(rig.wait_until(lambda: not balloons(), 10, 0.3),
                                f"the balloon outlived the icon: {balloons()}")

    def test_without_an_icon_a_message_box_names_it(self):
        ini = ["[功能设置]", "显示图标=0", "鼠标手势=yes"]
        with self.start_app(ini) as app:
            shown = rig.wait_until(lambda: rig.window_exists(MESSAGE_BOX, rig.APP_CAPTION), 10, 0.2)
            self.assertTrue(shown, "no message box")
            code, text = rig.probe("labels", MESSAGE_BOX, rig.APP_CAPTION)
            self.assertEqual(code, 0)
            self.assertIn("[功能设置] 鼠标手势=yes", text.replace("\r", "").split("\n"))
            self.assertIn("are not numbers", text)
            # The box does not hold the program up: the hook is in and the
            # gesture switch was written back.
            self.assertTrue(rig.hook_installed())
            self.assertIn("鼠标手势=0", rig.ini_lines(self.read_ini()))
            rig.probe("close", MESSAGE_BOX, rig.APP_CAPTION)
            self.assertTrue(rig.wait_until(
                lambda: not rig.window_exists(MESSAGE_BOX, rig.APP_CAPTION), 5, 0.2))
            self.assertEqual(app.close(), 0)
        # Started again on the file it wrote, there is nothing to name.
        with self.start_app() as app:
            time.sleep(3)
            self.assertFalse(rig.window_exists(MESSAGE_BOX, rig.APP_CAPTION))
            self.assertEqual(app.close(), 0)

    def test_values_that_read_as_numbers_are_not_named(self):
        ini = ["[功能设置]", "显示图标=0", "鼠标手势= 1", "音量控制=", "[修复功能]", "单击=1x",
               "[修复参数]", "单击间隔=0x10", "[滚轮穿透]", "滚动倍数=3倍"]
        with self.start_app(ini) as app:
            time.sleep(3)
            self.assertFalse(rig.window_exists(MESSAGE_BOX, rig.APP_CAPTION))
            self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    unittest.main()
