"""Volume control: Alt and the wheel over a window send it volume commands,
and the indicator shows the level Wine reports, fades and closes; Alt let
go after the wheel opens no menu; excluded programs are left alone."""

import os
import re
import subprocess
import time
import unittest

import rig

STEPS = 4                 # volume commands per notch in these tests
OSD_SIZE = 250
PANEL = (10, 10)          # the panel's corner within the indicator
SPEAKER = (70, 98)        # a point of the loudspeaker, indicator pixels
WAVE = (178, 98)          # a point of the outer sound wave
SEGMENT = (43, 175, 9)    # first segment's corner and the step between them
BRIGHT = 180              # white at the held constant alpha (247) and near it
COMMAND_UP = "WM_APPCOMMAND cmd=10 self=1 device=0x0000 keys=0x0000"

# A probe under the whole indicator, so that what the indicator leaves
# transparent shows as its colour; the wheel is turned over its left part,
# beside the indicator.
UNDER = ("under", (300, 150, 700, 500), (0x30, 0xB0, 0x50))
WHEEL_POINT = (400, 300)


def level_segments(volume):
    if volume <= 0:
        return 0
    if volume > 95:
        return 16
    return (16 * volume - 10) // 100 + 1


def indicator_origin():
    code, out = rig.probe("metrics")
    m = re.search(r"screen=(\d+),(\d+) maximised=(\d+),(\d+)", out)
    if code != 0 or not m:
        raise AssertionError(f"no metrics: {out!r}")
    width, maximised_height = int(m.group(1)), int(m.group(4))
    return (width - OSD_SIZE) // 2, (maximised_height - OSD_SIZE) // 2


def wine_volume(env):
    """The level as Wine reports it to any program in this environment, or
    None when it finds no playback device."""
    code, out = rig.probe("volume", env=env)
    m = re.search(r"volume=(\d+|none)", out)
    if code != 0 or not m:
        raise AssertionError(f"probe volume failed: {out!r}")
    return None if m.group(1) == "none" else int(m.group(1))


def notepad_text():
    return rig.edit_text("Notepad", "-")


def brightness(shot, origin, point):
    return min(shot.pixel(origin[0] + point[0], origin[1] + point[1]))


class Frame:
    """What the indicator shows in one screenshot."""

    def __init__(self, shot, origin):
        self.speaker = brightness(shot, origin, SPEAKER)
        self.wave = brightness(shot, origin, WAVE)
        x0, y0, step = SEGMENT
        self.segments = [brightness(shot, origin, (x0 + step * k + 4, y0 + 6)) >= BRIGHT
                         for k in range(16)]


class VolumeTest(rig.E2ETestCase):
    def setUp(self):
        super().setUp()
        self.origin = indicator_origin()

    def alt_notch(self, point=None, notch=rig.WHEEL_AWAY):
        """Alt held around one notch; at `point`, else where the pointer is."""
        if point:
            rig.move_to(*point)
        rig.xdotool("keydown", "alt")
        try:
            rig.wheel(notch)
        finally:
            rig.xdotool("keyup", "alt")

    def wait_for_held_frame(self):
        """Screenshots until the indicator has faded in; returns that one."""
        shots = []

        def held():
            shot = rig.screenshot()
            shots.append(shot)
            return shot if brightness(shot, self.origin, SPEAKER) >= BRIGHT else None

        shot = rig.wait_until(held, rig.EVENT_TIMEOUT, interval=0.02)
        self.assertIsNotNone(shot, "the indicator never showed at "
                             f"{self.origin}: speaker pixel "
                             f"{shots[-1].pixel(self.origin[0] + SPEAKER[0], self.origin[1] + SPEAKER[1])}")
        return shot

    def save_screenshot(self, name):
        """With PW_SHOTS set, keeps the indicator's square as a PNG there."""
        folder = os.environ.get("PW_SHOTS")
        if folder:
            x, y = self.origin
            subprocess.run(["import", "-window", "root", "-crop", f"{OSD_SIZE}x{OSD_SIZE}+{x}+{y}",
                            "+repage", os.path.join(folder, name)], check=True, timeout=30)

    def check_notch_and_indicator(self, sound, shot_name):
        reported = wine_volume(sound.env)
        volume = reported or 0  # no playback device: the reader answers 0
        under = self.open_window(*UNDER)
        with self.start_app(["[音量控制]", f"音量变化={STEPS}"], env=sound.env) as app:
            under.forget()
            self.alt_notch(WHEEL_POINT)
            self.assertEqual(under.wait_for_count("WM_APPCOMMAND", STEPS),
                             [COMMAND_UP] * STEPS)
            self.assertEqual(under.messages("WM_MOUSEWHEEL"), [], "the notch was swallowed")

            shot = self.wait_for_held_frame()
            self.save_screenshot(shot_name)
            frame = Frame(shot, self.origin)
            expected = level_segments(volume)
            self.assertEqual(frame.segments, [k < expected for k in range(16)],
                             f"Wine reports volume {reported}")
            if volume:
                self.assertGreaterEqual(frame.wave, BRIGHT, "the panel with sound waves")
            else:
                self.assertLess(frame.wave, 40, "the panel without sound waves")
            # Placed exactly: the panel's left edge is dark, the pixel left
            # of it shows the window beneath.
            ox, oy = self.origin
            self.assertEqual(shot.pixel(ox + PANEL[0] - 1, oy + 110), UNDER[2])
            self.assertLess(max(shot.pixel(ox + PANEL[0] + 1, oy + 110)), 40)
            self.assertEqual(shot.pixel(ox + 2, oy + 2), UNDER[2], "transparent corner")

            # It fades out and closes about 2 s after the last change.
            seen = []

            def closed():
                shot = rig.screenshot()
                seen.append(brightness(shot, self.origin, SPEAKER))
                return shot.pixel(ox + SPEAKER[0], oy + SPEAKER[1]) == UNDER[2]

            self.assertTrue(rig.wait_until(closed, 10.0, interval=0.02),
                            f"the indicator did not close; speaker {seen[-5:]}")
            fading = [b for b in seen if 20 < b < BRIGHT - 40]
            self.assertTrue(fading, f"no fading frame seen: {seen}")
            self.assertEqual(app.close(), 0)
        return reported

    def test_alt_and_a_notch_without_a_sound_server(self):
        with rig.SoundServer(self.dir, running=False) as sound:
            reported = self.check_notch_and_indicator(sound, "volume-indicator-no-server.png")
        self.assertIsNone(reported, "Wine found a playback device with no sound server")
        # The tick opened audio with no sound server, and nothing said so:
        # no page of ALSA complaints about a missing sound card.
        with open(os.path.join(self.dir, "app0.out"), "rb") as f:
            self.assertNotIn(b"ALSA", f.read())

    def test_alt_and_a_notch_with_a_sound_server(self):
        with rig.SoundServer(self.dir) as sound:
            reported = self.check_notch_and_indicator(sound, "volume-indicator.png")
        # Wine's PulseAudio endpoint reports full volume and keeps it there,
        # whatever the volume commands.
        self.assertEqual(reported, 100)

    def test_on_windows_xp_the_mixer_is_read(self):
        # Wine reports version 5.1 to Pointerwright.exe alone, so it takes
        # the legacy mixer path; with the sound server the mixer's master
        # volume reads full, as Core Audio does.
        key = r"HKCU\Software\Wine\AppDefaults\Pointerwright.exe"
        wine_reg = [self.env["PW_WINE"], "reg"]
        subprocess.run(wine_reg + ["add", key, "/v", "Version", "/d", "winxp", "/f"], cwd=self.dir,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=60)
        self.addCleanup(subprocess.run, wine_reg + ["delete", key, "/f"], cwd=self.dir,
                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL, timeout=60)
        with rig.SoundServer(self.dir) as sound:
            self.assertEqual(self.check_notch_and_indicator(sound, "volume-indicator-xp.png"), 100)

    def test_with_the_watch_on_the_wheel_leaves_the_report_to_it(self):
        # Wine keeps the level where it is whatever the commands, so the
        # watch sees no change and no indicator comes.
        with rig.SoundServer(self.dir) as sound:
            under = self.open_window(*UNDER)
            ini = ["[音量控制]", f"音量变化={STEPS}", "监控全局=1"]
            with self.start_app(ini, env=sound.env) as app:
                under.forget()
                self.alt_notch(WHEEL_POINT)
                self.assertEqual(under.wait_for_count("WM_APPCOMMAND", STEPS),
                                 [COMMAND_UP] * STEPS)
                self.assert_no_indicator()
                self.assertEqual(app.close(), 0)

    def assert_no_indicator(self, seconds=1.0):
        ox, oy = self.origin
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.assertEqual(rig.screenshot().pixel(ox + SPEAKER[0], oy + SPEAKER[1]), UNDER[2],
                             "an indicator showed")
            time.sleep(0.05)

    def test_notch_over_an_excluded_program_goes_on_to_passthrough(self):
        under = self.open_window(*UNDER)
        with self.start_app(["[音量控制]", f"音量变化={STEPS}", "[排除列表]", "pwprobe.exe"]) as app:
            under.forget()
            self.alt_notch(WHEEL_POINT)
            wheel = under.wait_for_count("WM_MOUSEWHEEL", 1)
            self.assertEqual(len(wheel), 1, under.lines())
            self.assertIn("delta=120", wheel[0])
            self.assertEqual(under.messages("WM_APPCOMMAND"), [])
            self.assert_no_indicator()
            self.assertEqual(app.close(), 0)

    def test_alt_let_go_after_a_notch_opens_no_menu_in_notepad(self):
        notepad = subprocess.Popen([self.env["PW_WINE"], "notepad.exe"], cwd=self.dir,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            self.assertTrue(rig.wait_until(lambda: rig.window_exists("Notepad", "-"),
                                           rig.STARTUP_TIMEOUT, 0.1), "Notepad did not open")
            code, out = rig.probe("find", "Notepad", "-")
            cx, cy, cw, ch = (int(v) for v in re.search(r"client=(-?\d+),(-?\d+),(\d+),(\d+)",
                                                        out).groups())
            with self.start_app(["[音量控制]", "音量变化=2"]) as app:
                rig.probe("focus", "Notepad", "-")
                inside = (cx + cw // 2, cy + ch // 2)
                rig.move_to(*inside)
                rig.click(1)  # the caret into the text
                # Two runs of Alt and the wheel with a pause as a hand makes
                # it but no mouse move between them: each release is masked.
                self.alt_notch(inside)
                time.sleep(0.3)
                self.alt_notch(notch=rig.WHEEL_TOWARDS)
                rig.xdotool("key", "x")
                self.assertTrue(rig.wait_until(lambda: notepad_text() == "x", rig.EVENT_TIMEOUT),
                                f"the letter went to a menu: Notepad holds {notepad_text()!r}")
                self.assertEqual(app.close(), 0)
        finally:
            if notepad.poll() is None:
                notepad.kill()
            notepad.wait(timeout=10)


if __name__ == "__main__":
    unittest.main()
