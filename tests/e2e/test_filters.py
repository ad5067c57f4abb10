"""Bounce filters: what a program under the cursor receives when the user
clicks or turns the wheel, with the filters on and off."""

import contextlib
import os
import time
import unittest

import rig

WINDOW = ("clicks", (200, 150, 360, 240), (0x30, 0x90, 0x40))


def double_click(button, delay_ms):
    return lambda: rig.click(button, repeat=2, delay_ms=delay_ms)


def press_and_hold(hold_s):
    return lambda: rig.xdotool("mousedown", 1, "sleep", hold_s, "mouseup", 1)


LEFT_FILTER = ["[设备选择]", "左键=1", "右键=0", "[修复功能]", "单击=1", "释放=0"]


class ClickFilterTest(rig.E2ETestCase):
    CASES = [
        # (description, INI lines, action, button messages expected:
        #  (down, up) counts)
        ("double click, click filter on: one press",
         LEFT_FILTER, double_click(1, 30), "L", (1, 2)),
        ("double click, left button not selected: two presses",
         ["[设备选择]", "左键=0", "[修复功能]", "单击=1", "释放=1"], double_click(1, 30), "L", (2, 2)),
        ("double click, click fix off: two presses",
         ["[设备选择]", "左键=1", "[修复功能]", "单击=0", "释放=0"], double_click(1, 30), "L", (2, 2)),
        ("two clicks 400 ms apart, click filter on: two presses",
         LEFT_FILTER, double_click(1, 400), "L", (2, 2)),
        ("two clicks 400 ms apart, click interval 1000: one press",
         LEFT_FILTER + ["[修复参数]", "单击间隔=1000"], double_click(1, 400), "L", (1, 2)),
        ("right double click, right button selected: one press",
         ["[设备选择]", "左键=0", "右键=1", "[修复功能]", "单击=1", "释放=0"],
         double_click(3, 30), "R", (1, 2)),
        ("right double click, only the left button selected: two presses",
         LEFT_FILTER, double_click(3, 30), "R", (2, 2)),
        ("release 100 ms after the press, release interval 300: held, then delivered",
         ["[设备选择]", "左键=1", "[修复功能]", "单击=1", "释放=1", "[修复参数]", "释放间隔=300"],
         press_and_hold(0.1), "L", (1, 1)),
        ("release 600 ms after the press, release interval 300: delivered",
         ["[设备选择]", "左键=1", "[修复功能]", "单击=1", "释放=1", "[修复参数]", "释放间隔=300"],
         press_and_hold(0.6), "L", (1, 1)),
    ]

    def test_clicks_reach_the_window_under_the_cursor(self):
        window = self.open_window(*WINDOW)
        for description, ini, action, button, (downs, ups) in self.CASES:
            with self.subTest(description):
                try:
                    with self.start_app(ini) as app:
                        rig.move_to(*window.centre)
                        window.forget()
                        action()
                        down, up = f"WM_{button}BUTTONDOWN", f"WM_{button}BUTTONUP"
                        # Waiting for at least one of each gives a missing
                        # message time to arrive.
                        window.wait_for_count(down, max(downs, 1))
                        window.wait_for_count(up, max(ups, 1), timeout=rig.SETTLE * 2)
                        self.assertEqual((len(window.messages(down)), len(window.messages(up))),
                                         (downs, ups), window.lines())
                        self.assertEqual(app.close(), 0)
                finally:
                    rig.reset_buttons()


BOTH_BUTTONS = ["[设备选择]", "左键=1", "右键=1"]  # the filters otherwise as they come


@contextlib.contextmanager
def moves_logged():
    """Probe windows opened within log their mouse moves too."""
    os.environ["PW_PROBE_MOVES"] = "1"
    try:
        yield
    finally:
        del os.environ["PW_PROBE_MOVES"]


def button_events(window):
    """(message, keys) of each button message and move, in order."""
    events = []
    for line in window.lines():
        fields = line.split()
        if fields[0] in ("WM_MOUSEMOVE", "WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDBLCLK",
                         "WM_RBUTTONDOWN", "WM_RBUTTONUP"):
            events.append((fields[0], int(fields[1][len("keys="):], 16)))
    return events


def buttons_only(events):
    return [message for message, _ in events if message != "WM_MOUSEMOVE"]


MK_LBUTTON = 0x0001


class QuickClickTest(rig.E2ETestCase):
    """Quick clicks, chattering switches and clicks of both buttons close
    together, each timed by one xdotool run, with both buttons filtered."""

    CASES = [
        # (description, xdotool steps, button messages in the order expected)
        ("a 20 ms click: one press and one release",
         ["mousedown", 1, "sleep", 0.02, "mouseup", 1],
         ["WM_LBUTTONDOWN", "WM_LBUTTONUP"]),
        ("a chattering press: one press and one release",
         ["mousedown", 1, "sleep", 0.008, "mouseup", 1, "sleep", 0.004, "mousedown", 1,
          "sleep", 0.14, "mouseup", 1],
         ["WM_LBUTTONDOWN", "WM_LBUTTONUP"]),
        # The left release is held a moment, so the right press may come
        # before it; every press keeps its release.
        ("a right click 50 ms after a left click: both whole",
         ["mousedown", 1, "sleep", 0.02, "mouseup", 1, "sleep", 0.03, "mousedown", 3,
          "sleep", 0.02, "mouseup", 3],
         None),
    ]

    def test_every_click_arrives_whole(self):
        window = self.open_window(*WINDOW)
        for description, steps, expected in self.CASES:
            with self.subTest(description):
                try:
                    with self.start_app(BOTH_BUTTONS) as app:
                        rig.move_to(*window.centre)
                        window.forget()
                        rig.xdotool(*steps)
                        window.wait_for_count("WM_LBUTTONUP", 1)
                        if expected is None:
                            window.wait_for_count("WM_RBUTTONUP", 1)
                            got = buttons_only(button_events(window))
                            for button in "LR":
                                down, up = f"WM_{button}BUTTONDOWN", f"WM_{button}BUTTONUP"
                                self.assertEqual((got.count(down), got.count(up)), (1, 1), got)
                                self.assertLess(got.index(down), got.index(up), got)
                        else:
                            self.assertEqual(buttons_only(button_events(window)), expected,
                                             window.lines())
                        self.assertEqual(app.close(), 0)
                finally:
                    rig.reset_buttons()

    def test_a_drag_after_a_quick_click_starts_with_the_button_up(self):
        with moves_logged():
            window = self.open_window(*WINDOW)
        try:
            with self.start_app(BOTH_BUTTONS) as app:
                x, y = window.centre
                rig.move_to(x - 60, y)
                window.forget()
                # A quick click, a move well after it, then a real drag.
                rig.xdotool("mousedown", 1, "sleep", 0.02, "mouseup", 1, "sleep", 0.2,
                            "mousemove_relative", 10, 0, "sleep", 0.05,
                            "mousemove_relative", 10, 0, "sleep", 0.05,
                            "mousedown", 1, "sleep", 0.05, "mousemove_relative", 40, 0,
                            "sleep", 0.05, "mousemove_relative", 40, 0, "sleep", 0.1,
                            "mouseup", 1)
                window.wait_for_count("WM_LBUTTONUP", 2)
                events = button_events(window)
                self.assertEqual(buttons_only(events),
                                 ["WM_LBUTTONDOWN", "WM_LBUTTONUP", "WM_LBUTTONDOWN",
                                  "WM_LBUTTONUP"], window.lines())
                first_up = [m for m, _ in events].index("WM_LBUTTONUP")
                second_down = [m for m, _ in events].index("WM_LBUTTONDOWN", first_up)
                between = events[first_up + 1:second_down]
                self.assertTrue(between, "no move between the click and the drag: "
                                f"{window.lines()}")
                self.assertFalse([e for e in between if e[1] & MK_LBUTTON],
                                 f"the click left the button down: {window.lines()}")
                dragged = events[second_down + 1:]
                self.assertTrue([e for e in dragged if e == ("WM_MOUSEMOVE", MK_LBUTTON)],
                                f"the drag moved without the button: {window.lines()}")
                self.assertEqual(app.close(), 0)
        finally:
            rig.reset_buttons()


def counts_row(menu):
    """The pixels of the menu's top row, the line of what was caught."""
    kind, top, bottom = menu.rows[0]
    left, _, right, _ = menu.inner
    return [menu.shot.pixels[3 * (y * menu.shot.width + left):3 * (y * menu.shot.width + right)]
            for y in range(top, bottom)]


class CaughtCountsTest(rig.E2ETestCase):
    """The tray menu's top line changes when a filter swallows something,
    and only then."""

    def menu_counts_row(self):
        menu = rig.open_tray_menu(min_items=10)
        self.assertIsNotNone(menu, "the tray menu did not open")
        self.assertEqual(menu.kinds()[:2], ["item", "separator"], menu)
        row = counts_row(menu)
        rig.move_to(*rig.NEUTRAL_POINT)
        rig.click(1)
        time.sleep(rig.SETTLE)  # the menu closes
        return row

    def test_counts_line_shows_what_was_swallowed(self):
        window = self.open_window(*WINDOW)
        try:
            with self.start_app(BOTH_BUTTONS, wait_for_icon=True) as app:
                nothing_caught = self.menu_counts_row()
                rig.move_to(*window.centre)
                window.forget()
                rig.xdotool("mousedown", 1, "sleep", 0.3, "mouseup", 1)
                window.wait_for_count("WM_LBUTTONUP", 1)
                self.assertEqual(self.menu_counts_row(), nothing_caught,
                                 "the line changed though nothing was caught")
                rig.move_to(*window.centre)
                window.forget()
                rig.xdotool("mousedown", 1, "sleep", 0.008, "mouseup", 1, "sleep", 0.004,
                            "mousedown", 1, "sleep", 0.14, "mouseup", 1)
                window.wait_for_count("WM_LBUTTONUP", 1)
                self.assertEqual(buttons_only(button_events(window)),
                                 ["WM_LBUTTONDOWN", "WM_LBUTTONUP"], window.lines())
                self.assertNotEqual(self.menu_counts_row(), nothing_caught,
                                    "the line did not change when a bounce was caught")
                self.assertEqual(app.close(), 0)
        finally:
            rig.reset_buttons()


def notches(*steps):
    """One xdotool run: wheel buttons and pauses (seconds) in turn.  Each
    click is followed by its --delay even when not repeated (100 ms unless
    told), so without "--delay 10" no two notches would be quick."""
    def turn():
        args = []
        for step in steps:
            args += ["sleep", step] if isinstance(step, float) else ["click", "--delay", 10, step]
        rig.xdotool(*args)
    return turn


AWAY, TOWARDS = rig.WHEEL_AWAY, rig.WHEEL_TOWARDS


class WheelFilterTest(rig.E2ETestCase):
    CASES = [
        # (description, INI lines, notches, deltas the window receives)
        ("quick reversal: swallowed", [], notches(AWAY, TOWARDS), [120]),
        ("reversal after 300 ms: delivered", [], notches(AWAY, 0.3, TOWARDS), [120, -120]),
        ("quick notches one way: all delivered", [], notches(TOWARDS, TOWARDS, TOWARDS),
         [-120, -120, -120]),
        ("quick back and forth: only the first direction", [], notches(TOWARDS, AWAY, TOWARDS, AWAY),
         [-120, -120]),
        ("quick reversal, scroll fix off: delivered", ["[修复功能]", "滚动=0"],
         notches(AWAY, TOWARDS), [120, -120]),
        ("reversal after 300 ms, scroll interval 1000: swallowed",
         ["[修复参数]", "滚动间隔=1000"], notches(AWAY, 0.3, TOWARDS), [120]),
    ]

    def test_wheel_notches_reach_the_window_under_the_cursor(self):
        window = self.open_window(*WINDOW)
        for description, ini, turn, deltas in self.CASES:
            with self.subTest(description), self.start_app(ini) as app:
                rig.move_to(*window.centre)
                window.forget()
                turn()
                wheel = window.wait_for_count("WM_MOUSEWHEEL", len(deltas))
                self.assertEqual([int(m.split()[1][len("delta="):]) for m in wheel], deltas,
                                 window.lines())
                self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    unittest.main()
