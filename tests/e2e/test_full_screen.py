"""Full screen: while a borderless window covering the whole desktop is in
front, as a game's is, Alt with the right button and the wheel reach it as
they came; once it is gone, or with 全屏让路=0, gestures work over it as
anywhere.  And the tilt wheel follows the cursor, multiplied."""

import time
import unittest

import rig
from test_gestures import DOWN, NOTEPAD, RIGHT, GestureTestCase, Notepad, gesture_ini
from test_passthrough import wheel_fields

DESKTOP = (0, 0, 1280, 800)          # the whole Wine desktop
GAME = ("game", DESKTOP, (0x20, 0x60, 0x20))
# The full-screen state is read again at each change of the window in
# front, and once a second besides.
STATE_REFRESH = 1.5
TILT_LEFT, TILT_RIGHT = 6, 7         # X buttons of the tilt wheel

INI = gesture_ini("3", extra=["[滚轮穿透]", "滚动倍数=3"])  # ↓→ minimises


class FullScreenTest(GestureTestCase):
    def open_game(self):
        game = self.open_window(*GAME, popup=True)
        # A click makes it the window in front, as starting a game does.
        rig.move_to(*game.centre)
        rig.click(1)
        self.assertTrue(rig.wait_until(game.has_focus, rig.EVENT_TIMEOUT), game.lines())
        time.sleep(STATE_REFRESH)
        game.forget()
        return game

    def assert_gesture_minimises(self, notepad):
        """Brings Notepad to the front, as a user would, and draws ↓→ on it."""
        rig.move_to(*notepad.start)
        rig.click(1)
        time.sleep(STATE_REFRESH)
        self.draw(notepad.start, [DOWN, RIGHT])
        self.assert_state_becomes(notepad, {"iconic": 1})

    def game_state(self):
        return rig.window_state(rig.PROBE_CLASS, GAME[0])

    def test_gesture_and_wheel_reach_a_full_screen_program_untouched(self):
        with self.start_gestures(INI) as app:
            game = self.open_game()
            start = (300, 300)
            self.draw(start, [DOWN, RIGHT])
            # Its own right-button press and release, each once, and no
            # action: the window stays as it was.
            game.wait_for_count("WM_RBUTTONUP", 1)
            time.sleep(rig.SETTLE)
            self.assertEqual([m.split()[0] for m in game.lines()
                              if m.startswith(("WM_RBUTTON", "WM_SYSKEY"))][:2],
                             ["WM_SYSKEYDOWN", "WM_RBUTTONDOWN"])
            self.assertEqual(len(game.messages("WM_RBUTTONDOWN")), 1, game.lines())
            self.assertEqual(len(game.messages("WM_RBUTTONUP")), 1, game.lines())
            self.assertEqual(self.game_state()["iconic"], 0, self.drag_report())

            game.forget()
            rig.move_to(*game.centre)
            rig.wheel(rig.WHEEL_AWAY)
            wheel = game.wait_for_count("WM_MOUSEWHEEL", 1)
            time.sleep(rig.SETTLE)
            self.assertEqual([wheel_fields(m)["delta"] for m in game.messages("WM_MOUSEWHEEL")],
                             [120], "one notch, as it came")

            # Gone: the same gesture over Notepad minimises it again.
            game.close()
            self.assert_gesture_minimises(Notepad(self, "after", (200, 100, 500, 400)))
            self.assertEqual(app.close(), 0)

    def test_a_maximised_window_is_no_full_screen_program(self):
        with self.start_gestures(INI) as app:
            notepad = Notepad(self, "maximised", (200, 100, 500, 400))
            rig.show_window(NOTEPAD, notepad.title, rig.SW_MAXIMIZE)
            self.assert_state_becomes(notepad, {"zoomed": 1})
            notepad.place()
            x, y, w, h = notepad.client()
            # As wide as the desktop; Wine leaves its taskbar's strip free
            # below it (client 0,38 1280×742 measured), as Windows does
            # with a taskbar in sight.  One that hides its taskbar is in
            # the unit table.
            self.assertGreaterEqual(w, DESKTOP[2] - 20, (x, y, w, h))
            self.assert_gesture_minimises(notepad)
            self.assertEqual(app.close(), 0)

    def test_with_the_switch_off_the_gesture_acts_on_the_full_screen_window(self):
        with self.start_gestures(INI + ["[功能设置]", "全屏让路=0"]) as app:
            game = self.open_game()
            self.draw((300, 300), [DOWN, RIGHT])
            self.assertTrue(rig.wait_until(lambda: self.game_state()["iconic"] == 1,
                                           rig.EVENT_TIMEOUT, 0.1),
                            f"{self.game_state()} {self.drag_report()}")
            self.assertEqual(game.messages("WM_RBUTTONDOWN"), [])
            self.assertEqual(app.close(), 0)


class TiltWheelTest(rig.E2ETestCase):
    FOCUSED = ("focused", (80, 100, 400, 260), (0xC0, 0x40, 0x40))
    HOVERED = ("hovered", (620, 100, 400, 260), (0x40, 0x40, 0xC0))

    def test_tilt_goes_to_the_window_under_the_cursor_multiplied(self):
        focused = self.open_window(*self.FOCUSED)
        hovered = self.open_window(*self.HOVERED)
        with self.start_app(["[滚轮穿透]", "滚动倍数=3"]) as app:
            rig.move_to(*focused.centre)
            rig.click(1)
            self.assertTrue(rig.wait_until(focused.has_focus, rig.EVENT_TIMEOUT), focused.lines())
            rig.move_to(*hovered.centre)
            for button, delta in ((TILT_RIGHT, 360), (TILT_LEFT, -360)):
                with self.subTest(button=button):
                    focused.forget()
                    hovered.forget()
                    rig.click(button)
                    hovered.wait_for_count("WM_MOUSEHWHEEL", 1)
                    time.sleep(rig.SETTLE)
                    self.assertEqual(
                        [wheel_fields(m) for m in hovered.messages("WM_MOUSEHWHEEL")],
                        [{"delta": delta, "keys": 0, "x": hovered.centre[0],
                          "y": hovered.centre[1]}])
                    self.assertEqual(focused.messages("WM_MOUSEHWHEEL"), [])
            self.assertTrue(focused.has_focus(), focused.lines())
            self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    unittest.main()
