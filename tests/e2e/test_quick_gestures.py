"""Quick gestures: a ↓→ drawn fast, as a mouse that reports 125 times a
second sends it (a few long moves per stroke), or as bursts of moves that
Wine merges into fewer, longer ones, is recognised as surely as a slow one
and minimises Wine's Notepad every time; the same drag without Alt, or one
too short for an arrow, leaves Notepad alone."""

import unittest

import rig
from test_gestures import DOWN, RIGHT, HOTKEY, LEFT_RECT, MENU, NOTEPAD, GestureTestCase, \
    Notepad, gesture_ini

# A quick stroke from a 125 Hz mouse: four reports of 30 px, 10 ms apart.
QUICK = dict(moves=4, step=30, pause=0.01)
# Twelve moves of 12 px per stroke, each stroke one burst with no pause
# between its moves, and 50 ms at the corner: Wine reads the burst as a
# few long moves (a whole stroke as one move of 144 px, or 36 + 96 + 12).
# Without the corner's pause it may merge the whole drag into one diagonal
# move, which no reading can tell from a diagonal stroke.
BURST = dict(moves=12, step=12, pause=[0] * 11 + [0.05] + [0] * 12)

NOT_MINIMISED = {"iconic": 0}


class QuickGestureTest(GestureTestCase):
    CASES = [
        # (description, drag, tries): each try must minimise Notepad.
        ("four moves of 30 px per stroke, 10 ms apart", QUICK, 5),
        ("twelve moves of 12 px per stroke, each stroke one burst", BURST, 3),
    ]

    NOT_GESTURES = [
        # (description, drag, key held, whether the right button reaches
        #  Notepad and opens its edit box's context menu)
        ("the quick drag without Alt", QUICK, None, True),
        ("two moves of 20 px per stroke: too short for an arrow",
         dict(QUICK, moves=2, step=20), HOTKEY, False),
    ]

    def restore(self, pad):
        """Shows Notepad again and waits until it is back on the screen."""
        rig.show_window(NOTEPAD, pad.title, rig.SW_SHOWNORMAL)
        self.assert_state_becomes(pad, NOT_MINIMISED)
        pad.place()

    def test_quick_down_right_minimises_notepad_every_time(self):
        pad = Notepad(self, "quick", LEFT_RECT)
        with self.start_gestures(gesture_ini("3")) as app:
            for description, drag, tries in self.CASES:
                with self.subTest(description):
                    outcomes = []
                    for _ in range(tries):
                        self.restore(pad)
                        self.draw(pad.start, [DOWN, RIGHT], **drag)
                        minimised = rig.wait_until(lambda: pad.state()["iconic"],
                                                   rig.EVENT_TIMEOUT, 0.1)
                        outcomes.append((bool(minimised), self.drag_report()))
                        self.assert_no_menu()
                    passed = sum(minimised for minimised, _ in outcomes)
                    print(f"\n{description}: Notepad minimised {passed} of {tries} times",
                          flush=True)
                    self.assertEqual(passed, tries, outcomes)
            self.assertEqual(app.close(), 0)

    def test_drag_without_alt_or_too_short_leaves_notepad_alone(self):
        pad = Notepad(self, "alone", LEFT_RECT)
        with self.start_gestures(gesture_ini("3")) as app:
            for description, drag, key, menu_opens in self.NOT_GESTURES:
                with self.subTest(description):
                    self.restore(pad)
                    end = self.draw(pad.start, [DOWN, RIGHT], key=key, **drag)
                    if menu_opens:
                        # The press and the release went to the edit box.
                        menus = rig.wait_until(lambda: rig.visible_windows(MENU),
                                               rig.EVENT_TIMEOUT)
                        self.assertEqual([m[:2] for m in menus], [end])
                        rig.xdotool("key", "Escape")
                        self.assertTrue(rig.wait_until(lambda: not rig.visible_windows(MENU), 5),
                                        "the context menu stays open")
                    else:
                        rig.wait_until(lambda: pad.state()["iconic"], rig.SETTLE, 0.1)
                        self.assert_no_menu()
                    self.assertEqual(pad.state()["iconic"], 0, self.drag_report())
            self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    unittest.main()
