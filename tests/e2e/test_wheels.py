"""Every wheel and every window: a touchpad's or smooth wheel's small
deltas pass the reversal filter and change the volume at the speed of an
ordinary wheel; windows of the modern-app hosts get the wheel from the
system, not as a post; a gesture let go Alt first still runs."""

import unittest

import rig
from test_gestures import DOWN, RIGHT, DOWN_RIGHT, LEFT_RECT, MENU, GestureTestCase, Notepad, \
    gesture_ini, stroke_points

# What a precision touchpad or a high-resolution wheel sends for a short
# swipe: parts of a notch, a few milliseconds apart.
SMOOTH = [30, 45, 15, 60, 30, 30, 45, 15]

FOCUSED = ("focused", (80, 100, 400, 260), (0xC0, 0x40, 0x40))
HOVERED = ("hovered", (620, 100, 400, 260), (0x40, 0x40, 0xC0))
CORE_WINDOW = "Windows.UI.Core.CoreWindow"
STEPS = 3
OSD = "#32770"  # the indicator is a dialog


def deltas(window):
    return [int(m.split()[1].split("=")[1]) for m in window.messages("WM_MOUSEWHEEL")]


class WheelTestCase(rig.E2ETestCase):
    def focus_one_hover_the_other(self, focused, hovered):
        rig.move_to(*focused.centre)
        rig.click(1)
        self.assertTrue(rig.wait_until(focused.has_focus, rig.EVENT_TIMEOUT), focused.lines())
        rig.move_to(*hovered.centre)
        focused.forget()
        hovered.forget()


class SmoothWheelTest(WheelTestCase):
    def test_smooth_deltas_all_reach_the_window_under_the_cursor(self):
        focused = self.open_window(*FOCUSED)
        hovered = self.open_window(*HOVERED)
        # The defaults: the reversal filter on (50 ms), passthrough on.
        with self.start_app(["[修复功能]", "滚动=1"]) as app:
            self.focus_one_hover_the_other(focused, hovered)
            rig.send_wheel(SMOOTH, gap_ms=5)
            hovered.wait_for_count("WM_MOUSEWHEEL", len(SMOOTH))
            self.assertEqual(deltas(hovered), SMOOTH)
            self.assertEqual(focused.messages("WM_MOUSEWHEEL"), [])

            # An ordinary notch bounced back within 20 ms is still lost.
            hovered.forget()
            rig.send_wheel([120, -120], gap_ms=10)
            self.assertEqual(rig.wait_until(lambda: deltas(hovered), rig.EVENT_TIMEOUT), [120])
            hovered.wait_for_count("WM_MOUSEWHEEL", 2, timeout=0.5)
            self.assertEqual(deltas(hovered), [120], "the bounce went through")
            self.assertEqual(app.close(), 0)

    def test_alt_and_a_touchpad_swipe_step_per_whole_notch(self):
        under = self.open_window("under", (300, 150, 700, 500), (0x30, 0xB0, 0x50))
        with self.start_app(["[音量控制]", f"音量变化={STEPS}"]) as app:
            rig.move_to(400, 300)
            under.forget()
            rig.key_down("alt")
            try:
                rig.send_wheel([30] * 8, gap_ms=5)  # two notches' worth
            finally:
                rig.key_up("alt")
            commands = under.wait_for_count("WM_APPCOMMAND", 2 * STEPS)
            self.assertEqual(commands, ["WM_APPCOMMAND cmd=10 self=1 device=0x0000 keys=0x0000"]
                             * (2 * STEPS))
            self.assertEqual(under.messages("WM_MOUSEWHEEL"), [], "a part of a notch scrolled")
            # One indicator for the swipe.
            self.assertEqual(len(rig.wait_until(lambda: rig.visible_windows(OSD),
                                                rig.EVENT_TIMEOUT)), 1)
            self.assertEqual(app.close(), 0)


class ModernAppTest(WheelTestCase):
    def test_a_core_window_under_the_cursor_gets_no_posted_wheel(self):
        focused = self.open_window(*FOCUSED)
        modern = self.open_window("modern", HOVERED[1], HOVERED[2], cls=CORE_WINDOW)
        with self.start_app(["[滚轮穿透]", "滚动倍数=3"]) as app:
            self.focus_one_hover_the_other(focused, modern)
            rig.wheel(rig.WHEEL_AWAY)
            # Left to go on, the notch reaches the window under the cursor
            # the way Wine (like Windows for modern apps) delivers a wheel
            # itself: as it came, not multiplied by 3 as our post would be.
            modern.wait_for_count("WM_MOUSEWHEEL", 1)
            self.assertEqual(deltas(modern), [120], "a posted, multiplied wheel arrived")
            self.assertEqual(focused.messages("WM_MOUSEWHEEL"), [])

            # An ordinary window in the same place still gets the post.
            ordinary = self.open_window("ordinary", (620, 400, 400, 200), (0x40, 0xC0, 0x40))
            self.focus_one_hover_the_other(focused, ordinary)
            rig.wheel(rig.WHEEL_AWAY)
            ordinary.wait_for_count("WM_MOUSEWHEEL", 1)
            self.assertEqual(deltas(ordinary), [360])
            self.assertEqual(app.close(), 0)


class GestureLetGoTest(GestureTestCase):
    def test_gesture_let_go_alt_first_runs_and_opens_no_context_menu(self):
        pad = Notepad(self, "target", LEFT_RECT)
        with self.start_gestures(gesture_ini("3", DOWN_RIGHT)) as app:
            points = stroke_points(pad.start, [DOWN, RIGHT])
            self.drag_seconds = rig.drag(3, points, key="alt", pause=0.015, key_first=True)
            self.assert_state_becomes(pad, {"iconic": 1})
            self.assertEqual(rig.visible_windows(MENU), [], "a context menu opened")
            self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    unittest.main()
