"""A first gesture under Wine as the README tells it: scripts/try-gesture.sh
opens Wine's Notepad and draws ↓, which a new INI file binds to minimise,
over it with xdotool; Notepad ends up minimised.  It starts a Pointerwright
of its own, or uses the one scripts/run.sh started; when that one's INI
file lacks the binding, it names the file, its encoding and the commands
that add the line, and those commands work.  The script draws exactly the
README's lines, so the recipe works as typed."""

import os
import re
import shutil
import subprocess
import unittest

import rig
from test_run_script import Run

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "try-gesture.sh")


def readme_recipe():
    """The command lines of the README's recipe for trying a gesture."""
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        text = f.read()
    section = text.split("### Trying a gesture under Wine", 1)[1].split("\n#", 1)[0]
    lines = re.findall(r"^    (\S.*)$", section, re.M)
    return [line.strip() for line in lines if line.startswith(("xdotool", "for "))]


class TryGestureTest(rig.E2ETestCase):
    def test_the_readme_recipe_is_what_the_script_draws(self):
        recipe = readme_recipe()
        self.assertGreaterEqual(len(recipe), 3, recipe)
        with open(SCRIPT, encoding="utf-8") as f:
            script = [line.strip() for line in f]
        for line in recipe:
            self.assertIn(line, script)

    def try_gesture(self):
        """Runs the script as the tests build it; (exit code, output)."""
        env = dict(os.environ, PW_EXE=self.env["PW_EXE"], PW_PROBE=self.env["PW_PROBE"])
        result = subprocess.run(["bash", SCRIPT], env=env, cwd=self.dir, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=120)
        return (result.returncode,
                result.stdout.decode("utf-8", "replace") + result.stderr.decode("utf-8", "replace"))

    def assert_minimised(self, code, out):
        self.assertEqual(code, 0, out)
        states = re.findall(r"Notepad: iconic=(\d)", out)
        # Open and not minimised before the gesture, minimised after it.
        self.assertEqual(states, ["0", "1"], out)
        self.assertIn("Notepad was minimised by the gesture ↓.", out)
        # The script closes the Notepad it opened.
        self.assertFalse(rig.window_exists("Notepad", "-"))

    def test_try_gesture_minimises_notepad(self):
        code, out = self.try_gesture()
        self.assertIn(f"X display:   {os.environ['DISPLAY']} (yours)", out)
        self.assert_minimised(code, out)
        # And the Pointerwright it started.
        self.assertFalse(rig.window_exists(rig.APP_CAPTION, rig.APP_CAPTION))

    def test_against_run_sh_with_a_new_ini_it_minimises_notepad(self):
        # run.sh runs the build's program beside its INI file: that file is
        # put aside for the test, so the program starts with a new one.
        ini = os.path.splitext(self.env["PW_EXE"])[0] + ".ini"
        if os.path.exists(ini):
            kept = os.path.join(self.dir, "kept.ini")
            shutil.move(ini, kept)
            self.addCleanup(shutil.move, kept, ini)
        else:
            self.addCleanup(lambda: os.path.exists(ini) and os.remove(ini))
        run = Run(self)
        run.wait_started()
        self.assertTrue(rig.wait_until(lambda: os.path.exists(ini), 10), "no INI file")
        code, out = self.try_gesture()
        self.assertIn(f"X display:   {os.environ['DISPLAY']} (that of scripts/run.sh)", out)
        self.assertIn(f"Pointerwright runs already: it takes the gesture ↓ (settings: {ini})", out)
        self.assert_minimised(code, out)
        # run.sh's Pointerwright is left running, and ends as usual.
        self.assertTrue(rig.window_exists(rig.APP_CAPTION, rig.APP_CAPTION))
        self.assertEqual(run.stop(), 0, run.text)

    def test_without_the_binding_it_names_the_file_and_its_commands_add_the_line(self):
        lines = ["; my settings", "[鼠标手势]", "↑=4", "[排除列表]", "chrome.exe"]
        with self.start_app(lines):
            code, out = self.try_gesture()
            self.assertEqual(code, 2, out)
            self.assertIn(f"  {self.ini}\n", out)
            self.assertIn("UTF-16", out)
            self.assertIn("It binds no ↓ under [鼠标手势]", out)
            self.assertNotIn("Notepad:", out, "it drew although the gesture is not bound")
            self.assertIn(f"wine notepad '{rig.wine_path(self.ini)}'", out)
            commands = out.split("or from this shell")[1].split("\n\n")[0].split("\n")[1:]
            self.assertEqual(len(commands), 4, out)
            before = rig.ini_lines(self.read_ini())
            done = subprocess.run(["bash", "-e", "-c", "\n".join(commands)], capture_output=True,
                                  timeout=30, stdin=subprocess.DEVNULL)
            self.assertEqual(done.returncode, 0, done.stderr)
            # Still UTF-16 with its mark, every line kept, the binding in its
            # section.
            after = rig.ini_lines(self.read_ini())
            self.assertEqual(after, before[:before.index("[鼠标手势]") + 1] + ["↓=3"]
                             + before[before.index("[鼠标手势]") + 1:], after)
            self.assert_minimised(*self.try_gesture())


if __name__ == "__main__":
    unittest.main()
