"""A soak run, outside the test suite: many gestures with trails, volume
indicators and tray-menu openings through real input, printing the
program's working set, object counts and hook reinstalls before and after.
Figures only: it asserts just that the program is still there.

Run by scripts/soak.sh.  PW_SOAK_GESTURES, PW_SOAK_VOLUME (notches) and
PW_SOAK_MENUS set the counts (500, 500, 200 by default)."""

import os
import re
import time
import unittest

import rig

SURFACE = ("soak", (200, 150, 700, 450), (0x30, 0x70, 0xB0))
NOTCHES_PER_INDICATOR = 10   # a run of notches holds one indicator open
INDICATOR_LIFE = 4.5         # seconds for an indicator to fade in, hold, fade out


def count(name, default):
    return int(os.environ.get(name, default))


def stats():
    code, out = rig.probe("stats", rig.APP_CAPTION, rig.APP_CAPTION)
    if code != 0:
        raise AssertionError(f"no Pointerwright to measure ({code}): {out!r}")
    return {k: int(v) for k, v in re.findall(r"(\w+)=(-?\d+)", out)}


class Soak(rig.E2ETestCase):
    def report(self, label, figures):
        print(f"{label:>16}: working set {figures['workingset'] / 1e6:7.2f} MB, "
              f"GDI {figures['gdi']}, USER {figures['user']}, windows {figures['windows']}, "
              f"hook reinstalls {figures['reinstalls']}", flush=True)

    def gestures(self, n, surface):
        left, top, width, height = surface.client
        for i in range(n):
            if i and i % 100 == 0:
                self.report(f"{i} gestures", stats())
            x, y = left + 100 + (i % 5) * 40, top + 60
            rig.move_to(x, y)
            rig.key_down("alt")
            rig.button_down(3)
            steps = []
            for k in range(1, 13):
                steps += ["mousemove", x, y + 10 * k]
            rig.xdotool(*steps)
            rig.button_up(3)
            rig.key_up("alt")

    def notches(self, n, surface):
        rig.move_to(*surface.centre)
        done = 0
        while done < n:
            if done and done % 100 == 0:
                self.report(f"{done} notches", stats())
            run = min(NOTCHES_PER_INDICATOR, n - done)
            rig.key_down("alt")
            rig.xdotool(*(["click", "--delay", 150, rig.WHEEL_AWAY] * run))
            rig.key_up("alt")
            done += run
            time.sleep(INDICATOR_LIFE)

    def menus(self, n):
        opened = 0
        for i in range(n):
            if i and i % 50 == 0:
                self.report(f"{i} menus", stats())
            menu = rig.open_tray_menu()
            if menu is not None:
                opened += 1
            rig.move_to(*rig.NEUTRAL_POINT)  # a click outside closes it
            rig.click(1)
            time.sleep(0.3)
        return opened

    def test_soak(self):
        n_gestures = count("PW_SOAK_GESTURES", 500)
        n_notches = count("PW_SOAK_VOLUME", 500)
        n_menus = count("PW_SOAK_MENUS", 200)
        app = self.start_app(["[鼠标手势]", "显示轨迹=1"], wait_for_icon=True)
        surface = self.open_window(*SURFACE)
        time.sleep(1)
        self.report("at start", stats())

        started = time.monotonic()
        self.gestures(n_gestures, surface)
        print(f"{n_gestures} gestures with trails in {time.monotonic() - started:.0f} s", flush=True)
        time.sleep(2)
        self.report("after gestures", stats())

        started = time.monotonic()
        self.notches(n_notches, surface)
        print(f"{n_notches} volume notches, {-(-n_notches // NOTCHES_PER_INDICATOR)} indicators, "
              f"in {time.monotonic() - started:.0f} s", flush=True)
        self.report("after volume", stats())

        started = time.monotonic()
        opened = self.menus(n_menus)
        print(f"{opened} of {n_menus} tray menus opened in {time.monotonic() - started:.0f} s",
              flush=True)
        time.sleep(1)
        self.report("at the end", stats())
        self.assertTrue(app.running())
        rig.reset_buttons()


if __name__ == "__main__":
    unittest.main()
