"""Scaled screens: on a Wine desktop at 96 and at 192 dots per inch, the
volume indicator's panel, the gesture trail and the tray icon are as large,
relative to the screen, as at 100 %; a gesture takes the same hand movement;
and neither the trail nor the indicator takes the focus from the window
being worked in or shows a button in Wine's taskbar."""

import os
import re
import subprocess
import time
import unittest

import rig

BASE_DPI = 96
PANEL = (211, 206)           # the indicator's panel at 96 dpi
PANEL_CORNER = 10            # its corner within the indicator
OSD_SIZE = 250
PEN = 3.5                    # the trail's width at 96 dpi
TRAIL = (152, 204, 0)
TEAL = rig.APP_TEAL          # the tray icon's inside

UNDER = ("under", (120, 40, 1040, 700), (0x30, 0xB0, 0x50))
WORK = ("work", (120, 40, 1040, 700), (0x30, 0x50, 0xB0))
INI = ["[鼠标手势]", "显示轨迹=1", "↓=3", "[音量控制]", "音量变化=2"]


def scaled(length, dpi):
    return int(length * dpi / BASE_DPI + 0.5)


def metrics():
    code, out = rig.probe("metrics")
    m = re.search(r"screen=(\d+),(\d+) maximised=(\d+),(\d+) dpi=(\d+) smallicon=(\d+)", out)
    if code != 0 or not m:
        raise AssertionError(f"no metrics: {out!r}")
    return dict(zip(("width", "height", "max_width", "max_height", "dpi", "small_icon"),
                    (int(v) for v in m.groups())))


def box_of(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if points else None


def differing(shot, colour, area):
    """Points of `area` (left, top, right, bottom) whose colour is not `colour`."""
    left, top, right, bottom = area
    target = bytes(colour)
    points = []
    for y in range(top, bottom):
        row = shot.pixels[3 * y * shot.width:3 * (y + 1) * shot.width]
        for x in range(left, right):
            if row[3 * x:3 * x + 3] != target:
                points.append((x, y))
    return points


def close_to(pixel, colour, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


class Scale:
    """The checks, the same at every scale; a subclass says which scale."""

    DPI = BASE_DPI

    def setUp(self):
        super().setUp()
        self.metrics = metrics()
        self.assertEqual(self.metrics["dpi"], self.DPI, "the desktop's scale")
        self.addCleanup(rig.xdotool, "keyup", "alt")

    def taskbar(self, shot):
        """The taskbar's strip left of the notification area: its rows."""
        height = scaled(40, self.DPI)
        right = shot.width - scaled(160, self.DPI)
        return [(y, shot.pixels[3 * y * shot.width:3 * (y * shot.width + right)])
                for y in range(shot.height - height, shot.height)]

    def focused_window(self, window_args):
        window = self.open_window(*window_args)
        rig.probe("focus", rig.PROBE_CLASS, window.name)
        self.assertTrue(rig.wait_until(
            lambda: rig.window_state(rig.PROBE_CLASS, window.name)["foreground"], rig.EVENT_TIMEOUT),
            "the window to work in never became the foreground window")
        time.sleep(rig.SETTLE)
        window.forget()
        return window

    def assert_focus_kept(self, window, during, before_taskbar, during_shot):
        self.assertEqual(during, 1, "the window worked in lost the foreground meanwhile")
        self.assertEqual(rig.window_state(rig.PROBE_CLASS, window.name)["foreground"], 1,
                         "the window worked in is not the foreground window afterwards")
        self.assertEqual(window.messages("WM_KILLFOCUS"), [], window.lines())
        changed = [(y, [x for x in range(len(a) // 3) if a[3 * x:3 * x + 3] != b[3 * x:3 * x + 3]])
                   for (y, a), (_, b) in zip(before_taskbar, self.taskbar(during_shot)) if a != b]
        self.assertEqual(changed[:3], [],
                         "the taskbar changed: a button came, or another one is active")

    # --- the indicator ---------------------------------------------------------

    def save_indicator(self, corner, size):
        """With PW_SHOTS set, keeps the indicator's square as a PNG there."""
        folder = os.environ.get("PW_SHOTS")
        if folder:
            subprocess.run(["import", "-window", "root", "-crop",
                            f"{size}x{size}+{corner[0]}+{corner[1]}", "+repage",
                            os.path.join(folder, f"volume-indicator-{self.DPI}dpi.png")],
                           check=True, timeout=30)

    def test_indicator_panel_is_scaled_and_centred_and_takes_no_focus(self):
        # With a sound server Wine reports full volume: the panel with its
        # waves and the whole bar.
        sound = rig.SoundServer(self.dir)
        self.addCleanup(sound.stop)
        with self.start_app(INI, env=sound.env) as app:
            under = self.focused_window(UNDER)
            before = self.taskbar(rig.screenshot())
            rig.move_to(*under.centre)
            rig.xdotool("keydown", "alt", "click", rig.WHEEL_AWAY, "keyup", "alt")

            size = scaled(OSD_SIZE, self.DPI)
            left = (self.metrics["width"] - size) // 2 + scaled(PANEL_CORNER, self.DPI)
            top = (self.metrics["max_height"] - size) // 2 + scaled(PANEL_CORNER, self.DPI)
            speaker = (left + scaled(60, self.DPI), top + scaled(88, self.DPI))
            # Where the indicator goes and a margin round it, inside the
            # window beneath, away from its name at the top left.
            margin = scaled(20, self.DPI)
            corner = (left - scaled(PANEL_CORNER, self.DPI), top - scaled(PANEL_CORNER, self.DPI))
            area = (corner[0] - margin, corner[1] - margin, corner[0] + size + margin,
                    corner[1] + size + margin)

            def held():
                shot = rig.screenshot()
                return shot if min(shot.pixel(*speaker)) >= 180 else None
            shot = rig.wait_until(held, rig.EVENT_TIMEOUT, interval=0.02)
            self.assertIsNotNone(shot, f"no indicator held at {speaker}")
            during = rig.window_state(rig.PROBE_CLASS, under.name)["foreground"]
            self.save_indicator(corner, size)
            panel = box_of(differing(shot, UNDER[2], area))
            print(f"\n{self.DPI} dpi: indicator panel {panel[2] - panel[0]} x {panel[3] - panel[1]} "
                  f"at {panel[:2]}", flush=True)
            self.assertEqual(panel[:2], (left, top), "the panel's place")
            self.assertAlmostEqual(panel[2] - panel[0], scaled(PANEL[0], self.DPI), delta=1)
            self.assertAlmostEqual(panel[3] - panel[1], scaled(PANEL[1], self.DPI), delta=1)
            # Centred across the screen: the indicator's middle, 125 px (at
            # 96 dpi) right of its corner, is the screen's.
            middle = panel[0] - scaled(PANEL_CORNER, self.DPI) + size / 2
            self.assertAlmostEqual(middle, self.metrics["width"] / 2, delta=1)
            self.assert_focus_kept(under, during, before, shot)
            self.assertEqual(app.close(), 0)

    # --- the trail and a gesture -------------------------------------------------

    def gesture(self, window, direction):
        """Alt and the right button held while the pointer goes 120 px at
        96 dpi up or down (-1 or 1) over `window`, in 12 moves: as far for
        the hand at every scale, so twice as many pixels at 192 dpi.  While
        the button is still down, returns a screenshot showing the trail
        with the trail's columns across the stroke halfway, and whether
        `window` is the foreground window."""
        step = scaled(10, self.DPI) * direction
        x, y = window.centre[0], window.centre[1] - 6 * step
        rig.move_to(x, y)
        rig.xdotool("keydown", "alt", "mousedown", 3)
        try:
            for i in range(1, 13):
                rig.xdotool("mousemove", x, y + i * step, "sleep", 0.015)
            row_y = y + 6 * step

            def drawn():
                shot = rig.screenshot()
                across = [dx for dx in range(-20, 21) if close_to(shot.pixel(x + dx, row_y), TRAIL)]
                return (shot, across) if across else None
            seen = rig.wait_until(drawn, 1.0, interval=0.02)
            foreground = rig.window_state(rig.PROBE_CLASS, window.name)["foreground"]
        finally:
            rig.xdotool("mouseup", 3, "sleep", rig.KEY_AFTER_BUTTON, "keyup", "alt")
        self.assertIsNotNone(seen, "no trail seen")
        return seen[0], seen[1], foreground

    def test_trail_is_scaled_and_takes_no_focus(self):
        with self.start_app(INI) as app:
            work = self.focused_window(WORK)
            before = self.taskbar(rig.screenshot())
            # Upwards: bound to nothing, so that nothing but the trail
            # could move the focus.
            shot, across, during = self.gesture(work, -1)
            print(f"\n{self.DPI} dpi: trail {len(across)} px wide", flush=True)
            pen = PEN * self.DPI / BASE_DPI
            self.assertGreaterEqual(len(across), int(pen) - 1)
            self.assertLessEqual(len(across), int(pen) + 2)
            self.assertEqual(across, list(range(across[0], across[-1] + 1)), "one solid line")
            time.sleep(rig.SETTLE)
            self.assert_focus_kept(work, during, before, shot)
            self.assertEqual(app.close(), 0)
        rig.reset_buttons()

    def test_a_gesture_takes_the_same_hand_movement(self):
        with self.start_app(INI) as app:
            work = self.focused_window(WORK)
            self.gesture(work, 1)
            # "↓" is bound to minimise: the gesture was read.
            self.assertTrue(rig.wait_until(
                lambda: rig.window_state(rig.PROBE_CLASS, work.name)["iconic"], rig.EVENT_TIMEOUT),
                "the downward gesture did nothing")
            self.assertEqual(app.close(), 0)
        rig.reset_buttons()

    def test_tray_icon_has_the_small_icon_size_of_the_scale(self):
        with self.start_app(INI):
            height = scaled(40, self.DPI)

            def icon():
                shot = rig.screenshot()
                points = shot.find_colour(TEAL, shot.width - 300, shot.height - height,
                                          shot.width, shot.height)
                return box_of(points) if len(points) > 40 else None
            box = rig.wait_until(icon, rig.STARTUP_TIMEOUT, 0.1)
            self.assertIsNotNone(box, "no tray icon")
            side = max(box[2] - box[0], box[3] - box[1])
            print(f"\n{self.DPI} dpi: tray icon {side} px, small icon {self.metrics['small_icon']} px",
                  flush=True)
            self.assertEqual(self.metrics["small_icon"], scaled(16, self.DPI))
            # The teal square fills the icon but for a pixel or two of edge.
            self.assertGreaterEqual(side, self.metrics["small_icon"] - 3)
            self.assertLessEqual(side, self.metrics["small_icon"])


class AtOneHundredPercent(Scale, rig.E2ETestCase):
    DPI = 96


class AtTwoHundredPercent(Scale, rig.E2ETestCase):
    DPI = 192

    @classmethod
    def setUpClass(cls):
        cls.desktop = rig.ScaledDesktop(cls.DPI).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.__exit__()


if __name__ == "__main__":
    unittest.main()
