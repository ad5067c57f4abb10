"""Planted DLLs: a winmm.dll, gdiplus.dll, uxtheme.dll, dwmapi.dll and
version.dll lying beside Pointerwright.exe (as in a Downloads folder) are
never loaded, and every feature still works: the tick, the indicator, the
trail and the tray menu.

Each planted DLL leaves a mark ("NAME.loaded" beside itself) when any
process loads it.  Wine, unlike Windows, uses its own built-in DLLs
whatever lies beside a program, so the tests tell it to prefer native DLLs
for these names, as Windows does for every DLL that is not a known DLL.

One protection Wine cannot show: its own user32 imports version.dll, so
Wine resolves that import beside the program while the process starts,
before any code of the program runs, and neither the load configuration's
dependent-load flags nor a restricted search can prevent it under Wine.  On
Windows user32 is a known DLL and imports no version.dll.  So the program's
run lays version.dll beside it without the preference for native, and
test_wine_itself_loads_version_beside_any_program shows the limit."""

import os
import shutil
import subprocess
import tempfile
import unittest

import rig
import test_volume

PLANTED = ("winmm", "gdiplus", "uxtheme", "dwmapi", "version")
# The names Wine is told to take from beside the program in its run.
PREFERRED = ("winmm", "gdiplus", "uxtheme", "dwmapi")
STEPS = 2
UNDER = ("under", (300, 150, 700, 500), (0x30, 0xB0, 0x50))
WHEEL_POINT = (400, 300)
TRAIL = (152, 204, 0)


def native_first(names):
    """The environment that makes Wine prefer a DLL beside the program for
    `names`."""
    overrides = os.environ.get("WINEDLLOVERRIDES", "")
    return {"WINEDLLOVERRIDES": ";".join(filter(None, [overrides, ",".join(names) + "=n,b"]))}


def lay_planted(folder, names=PLANTED):
    for name in names:
        shutil.copyfile(os.path.join(os.environ["PW_PLANTED"], name + ".dll"),
                        os.path.join(folder, name + ".dll"))


def marks(folder):
    return sorted(f for f in os.listdir(folder) if f.endswith(".loaded"))


def close_to(pixel, colour, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def app_modules():
    code, out = rig.probe("modules", rig.APP_CAPTION, rig.APP_CAPTION)
    if code != 0:
        raise AssertionError(f"no module list: {out!r}")
    return [line[len("module="):].strip() for line in out.splitlines()
            if line.startswith("module=")]


def module_named(modules, name):
    return [m for m in modules if m.lower().endswith("\\" + name.lower())]


class PlantedDllTest(rig.E2ETestCase):
    def setUp(self):
        super().setUp()
        if not os.environ.get("PW_PLANTED"):
            raise AssertionError("PW_PLANTED (the folder of the planted test DLLs) is not set")

    def careless_load(self, name, ask_for):
        """A folder holding only `name`.dll and a copy of the probe, which
        asks LoadLibraryW for `ask_for` by its bare name; returns the marks
        left and what the probe loaded."""
        folder = os.path.join(self.dir, "careless-" + name)
        os.makedirs(folder)
        lay_planted(folder, [name])
        probe = os.path.join(folder, "pwprobe.exe")
        shutil.copyfile(self.env["PW_PROBE"], probe)
        # Output through a file, not a pipe (see rig.probe).
        with tempfile.TemporaryFile() as out:
            subprocess.run([self.env["PW_WINE"], probe, "load", ask_for], cwd=folder,
                           env=dict(os.environ, **native_first([name])), stdin=subprocess.DEVNULL,
                           stdout=out, stderr=subprocess.DEVNULL, timeout=60)
            out.seek(0)
            text = out.read().decode("utf-8", "replace").replace("\r", "")
        return marks(folder), text

    def test_a_careless_program_loads_what_lies_beside_it(self):
        # What the program below must withstand: under these settings a
        # bare LoadLibraryW takes each of these from beside the program.
        for name in PREFERRED:
            with self.subTest(name):
                left, out = self.careless_load(name, name + ".dll")
                self.assertIn(name + ".loaded", left, out)
                self.assertRegex(out, r"loaded=.*careless-%s\\%s\.dll" % (name, name))

    def test_wine_itself_loads_version_beside_any_program(self):
        # The probe never asks for version.dll (it loads kernel32's own
        # name), yet the mark appears: Wine's user32 imports it at start.
        left, out = self.careless_load("version", "kernel32.dll")
        self.assertEqual(left, ["version.loaded"], out)

    def test_planted_dlls_stay_unloaded_while_tick_indicator_trail_and_menu_work(self):
        lay_planted(self.dir)
        under = self.open_window(*UNDER)
        origin = test_volume.indicator_origin()
        ini = ["[音量控制]", f"音量变化={STEPS}", "调节音效=1", "显示界面=1",
               "[鼠标手势]", "显示轨迹=1"]
        with rig.SoundServer(self.dir) as sound:
            env = dict(native_first(PREFERRED), **sound.env)
            with self.start_app(ini, wait_for_icon=True, env=env) as app:
                # Started: the window, the hook and the tray icon are there.
                self.assertEqual(marks(self.dir), [], "loaded while starting")
                self.assertEqual(module_named(app_modules(), "winmm.dll"), [],
                                 "winmm loaded before any tick")

                # Alt and a notch: the commands, the tick, the indicator.
                under.forget()
                rig.move_to(*WHEEL_POINT)
                rig.xdotool("keydown", "alt")
                try:
                    rig.wheel(rig.WHEEL_AWAY)
                finally:
                    rig.xdotool("keyup", "alt")
                self.assertEqual(len(under.wait_for_count("WM_APPCOMMAND", STEPS)), STEPS)
                shown = rig.wait_until(
                    lambda: test_volume.brightness(rig.screenshot(), origin, test_volume.SPEAKER)
                    >= test_volume.BRIGHT, rig.EVENT_TIMEOUT, 0.02)
                self.assertTrue(shown, "the indicator never showed")
                # The tick is the program's only use of winmm: after the
                # notch it is loaded, from the system folder.
                winmm = rig.wait_until(lambda: module_named(app_modules(), "winmm.dll"),
                                       rig.EVENT_TIMEOUT, 0.2)
                self.assertTrue(winmm, "no tick: winmm was never loaded")
                self.assertRegex(winmm[0].lower(), r"^c:\\windows\\system32\\winmm\.dll$")

                # A gesture with the trail on: the green line shows.
                self.assertTrue(self.trail_shows(under), "the trail never showed")

                # The tray menu opens, and a click elsewhere closes it.
                menu = rig.open_tray_menu(min_items=5)
                self.assertIsNotNone(menu, "the tray menu did not open")
                rig.move_to(*rig.NEUTRAL_POINT)
                rig.click(1)

                modules = app_modules()
                self.assertEqual(marks(self.dir), [])
                beside = [m for m in modules if rig.wine_path(self.dir).lower() in m.lower()
                          and not m.lower().endswith("\\pointerwright.exe")
                          # Wine's own user32 resolves version.dll while
                          # the process starts (see above); without the
                          # preference for native it is Wine's built-in
                          # one, which leaves no mark.
                          and not m.lower().endswith("\\version.dll")]
                self.assertEqual(beside, [], "modules loaded from beside the program")
                for name in ("gdiplus.dll", "comctl32.dll"):
                    found = module_named(modules, name)
                    self.assertTrue(found, f"{name} not loaded: {modules}")
                    self.assertRegex(found[0].lower(), r"^c:\\windows\\(system32|winsxs)\\")
                self.assertEqual(app.close(), 0)
        self.assertEqual(marks(self.dir), [])

    def trail_shows(self, canvas):
        x, y, w, h = canvas.client
        # Left of where the indicator may still show.
        start = (x + 20, y + h // 2 + 60)
        path = [(start[0] + 10 * i, start[1]) for i in range(1, 16)]
        rig.move_to(*start)
        rig.key_down("alt")
        try:
            rig.button_down(3)
            for point in path:
                rig.move_to(*point)

            def trail():
                shot = rig.screenshot()
                return any(close_to(shot.pixel(px, py), TRAIL)
                           for px in range(start[0] + 20, path[-1][0] - 20, 10)
                           for py in range(start[1] - 4, start[1] + 5))
            return rig.wait_until(trail, 1.2, 0.02)
        finally:
            rig.button_up(3)
            rig.key_up("alt")


if __name__ == "__main__":
    unittest.main()
