"""A soak run, outside the test suite: many gestures with trails, volume
indicators and tray-menu openings through real input, printing the
program's working set, kernel handles, windows and hook reinstalls as it
goes.  It asserts that the program is still there and that its handles and
windows did not grow over the run, once each feature has been used (a leak of one per gesture, indicator or
menu would show as hundreds); the working set is only printed, as it swings
with the heap.  GDI and USER object counts are printed only where the system
answers them for another process (Wine answers 0 throughout).

The program runs with a PulseAudio null sink, as on a machine with a sound
device: without a sound server, Wine's Core Audio cannot make a device
enumerator and keeps two handles of every attempt, and the program makes
one for each volume reading, so that Wine's leak would hide any of the
program's own.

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
# What the end may hold more than the start without a leak: a worker thread
# still ending, a window still closing, the system's own handles that come
# and go.
HANDLE_SLACK = 20
WINDOW_SLACK = 2


def count(name, default):
    return int(os.environ.get(name, default))


def stats():
    code, out = rig.probe("stats", rig.APP_CAPTION, rig.APP_CAPTION)
    if code != 0:
        raise AssertionError(f"no Pointerwright to measure ({code}): {out!r}")
    return {k: int(v) for k, v in re.findall(r"(\w+)=(-?\d+)", out)}


class Soak(rig.E2ETestCase):
    gui_counts = False  # whether the system answers GDI and USER counts

    def report(self, label, figures):
        gui = f"GDI {figures['gdi']}, USER {figures['user']}, " if self.gui_counts else ""
        print(f"{label:>18}: working set {figures['workingset'] / 1e6:7.2f} MB, "
              f"handles {figures['handles']}, windows {figures['windows']}, {gui}"
              f"hook reinstalls {figures['reinstalls']}", flush=True)

    def assert_no_growth(self, start, end):
        print(f"over the soak: handles {end['handles'] - start['handles']:+d}, "
              f"windows {end['windows'] - start['windows']:+d}, "
              f"working set {(end['workingset'] - start['workingset']) / 1e6:+.2f} MB", flush=True)
        self.assertLessEqual(end["handles"], start["handles"] + HANDLE_SLACK, "handles leak")
        self.assertLessEqual(end["windows"], start["windows"] + WINDOW_SLACK, "windows leak")
        if self.gui_counts:
            self.assertLessEqual(end["gdi"], start["gdi"] + HANDLE_SLACK, "GDI objects leak")
            self.assertLessEqual(end["user"], start["user"] + HANDLE_SLACK, "USER objects leak")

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
        sound = rig.SoundServer(self.dir)
        self.addCleanup(sound.stop)
        app = self.start_app(["[鼠标手势]", "显示轨迹=1"], wait_for_icon=True, env=sound.env)
        surface = self.open_window(*SURFACE)
        time.sleep(1)
        first = stats()
        self.gui_counts = first["gdi"] != 0 or first["user"] != 0
        self.report("at start", first)
        # The first use of each feature loads what it needs for good (the
        # audio driver with its threads, the menu's resources): the run is
        # measured from after one of each.
        self.gestures(1, surface)
        self.notches(NOTCHES_PER_INDICATOR, surface)
        self.menus(1)
        time.sleep(1)
        start = stats()
        self.report("after one of each", start)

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
        end = stats()
        self.report("at the end", end)
        self.assertTrue(app.running())
        self.assert_no_growth(start, end)
        rig.reset_buttons()


if __name__ == "__main__":
    unittest.main()
