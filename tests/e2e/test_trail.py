"""Gesture trail: while the user drags with Alt and the right button held, a
green line follows the pointer over whatever is on screen, and it goes away
when the gesture ends or its 1.5 s are up."""

import time
import unittest

import rig

TRAIL_INI = ["[鼠标手势]", "显示轨迹=1"]
TRAIL = (152, 204, 0)          # the pen's colour
TOLERANCE = 24                 # room for anti-aliasing, where it is done
CANVAS = ("canvas", (200, 150, 700, 450), (0x30, 0x50, 0xB0))
STEP, STEPS = 10, 15           # the drag: 15 moves of 10 px to the right
LIFE = 1.5                     # seconds an overlay lives at most


def close_to(pixel, colour, tolerance=TOLERANCE):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


class TrailTest(rig.E2ETestCase):
    def setUp(self):
        super().setUp()
        self.addCleanup(self.forget_right_button)
        self.app = self.start_app(TRAIL_INI)
        self.canvas = self.open_window(*CANVAS)
        x, _, w, _ = self.canvas.client
        self.start = (x + 100, self.canvas.centre[1])
        self.path = [(self.start[0] + STEP * i, self.start[1]) for i in range(1, STEPS + 1)]
        # Everything below is inside the canvas, away from its name at the
        # top left.
        self.assertLess(self.path[-1][0] + 20, x + w)

    def trail_columns(self, shot):
        """For every 10 px along the drag (ends excluded), whether the
        column across the stroke holds a pixel of the trail's colour."""
        sx, sy = self.start
        return [any(close_to(shot.pixel(x, y), TRAIL) for y in range(sy - 4, sy + 5))
                for x in range(sx + 5, self.path[-1][0] - 4, STEP)]

    def trail_anywhere(self, shot):
        sx, sy = self.start
        return any(close_to(shot.pixel(x, y), TRAIL)
                   for x in range(sx - 10, self.path[-1][0] + 11) for y in range(sy - 10, sy + 11))

    def press_and_drag(self):
        """Alt down, right button down at the start, then the moves; returns
        the time just before the press."""
        rig.move_to(*self.start)
        rig.key_down("alt")
        pressed = time.monotonic()
        rig.button_down(3)
        for point in self.path:
            rig.move_to(*point)
        return pressed

    def release(self):
        rig.button_up(3)
        rig.key_up("alt")

    def around_trail(self):
        """Points above and below the stroke over its whole length."""
        sx, sy = self.start
        return [(x, y) for x in range(sx, self.path[-1][0] + 1, 5)
                for y in list(range(sy - 60, sy - 8, 4)) + list(range(sy + 9, sy + 61, 4))]

    def hidden_points(self, shot):
        """The points around the stroke that do not show the canvas."""
        return [(p, shot.pixel(*p)) for p in self.around_trail()
                if shot.pixel(*p) != self.canvas.colour]

    def wait_for_trail(self, timeout):
        """Screenshots until one shows the trail along the whole drag and
        the canvas around it, or the time is up; returns the last one."""
        last = None

        def check():
            nonlocal last
            last = rig.screenshot()
            return all(self.trail_columns(last)) and not self.hidden_points(last)
        rig.wait_until(check, timeout, interval=0.02)
        return last

    def forget_right_button(self):
        # The hook swallowed the release; with no hook running, a real one
        # lets Wine forget the button.
        self.app.stop()
        rig.move_to(*rig.NEUTRAL_POINT)
        rig.click(3)

    def test_trail_follows_the_drag_and_the_screen_stays_visible_around_it(self):
        try:
            pressed = self.press_and_drag()
            # Taken while the button is still down.
            shot = self.wait_for_trail(LIFE - (time.monotonic() - pressed))
        finally:
            self.release()
        released = time.monotonic()

        columns = self.trail_columns(shot)
        self.assertTrue(all(columns), f"trail missing along the drag: {columns}")
        # Around the stroke, above and below it over its whole length, the
        # canvas shows through: the overlay hides nothing but the line.
        hidden = self.hidden_points(shot)
        self.assertEqual(hidden[:5], [], f"{len(hidden)} of {len(self.around_trail())} points "
                                         f"beside the trail do not show the canvas")
        self.assertEqual(shot.pixel(*self.canvas.centre), self.canvas.colour)

        # The release ends the gesture and the overlay with it.
        gone = rig.wait_until(lambda: not self.trail_anywhere(rig.screenshot()),
                              max(pressed + LIFE + 0.5 - time.monotonic(), 0.5))
        self.assertTrue(gone, f"the trail is still on screen {time.monotonic() - released:.2f} s "
                              f"after the release")
        self.assertEqual(self.app.close(), 0)

    def test_trail_goes_once_its_time_is_up_though_the_button_is_still_down(self):
        seen, gone = [], None
        try:
            pressed = self.press_and_drag()
            deadline = pressed + LIFE + 2.5
            while time.monotonic() < deadline:
                shot = rig.screenshot()
                taken = time.monotonic() - pressed
                if self.trail_anywhere(shot):
                    seen.append(taken)
                elif seen:
                    gone = taken
                    break
        finally:
            self.release()
        self.assertTrue(seen, "the trail never appeared")
        self.assertIsNotNone(gone, f"the trail was still there {LIFE + 2.5} s after the press")
        # Its own clock starts after the press, so it cannot go sooner.
        self.assertGreater(gone, LIFE, f"the trail went after {gone:.2f} s")
        self.assertEqual(self.app.close(), 0)


if __name__ == "__main__":
    unittest.main()
