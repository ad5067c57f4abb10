"""A first gesture under Wine as the README tells it: scripts/try-gesture.sh
starts Pointerwright with ↓→ bound to minimise, opens Wine's Notepad and
draws the gesture over it with xdotool; Notepad ends up minimised.  The
script draws exactly the README's lines, so the recipe works as typed."""

import os
import re
import subprocess
import unittest

import rig

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "try-gesture.sh")


def readme_recipe():
    """The command lines of the README's recipe for trying a gesture."""
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        text = f.read()
    section = text.split("### Trying a gesture under Wine", 1)[1]
    block = re.search(r"\n((?:    \S.*\n)+)", section).group(1)
    return [line.strip() for line in block.splitlines() if line.strip().startswith(("xdotool", "for "))]


class TryGestureTest(rig.E2ETestCase):
    def test_the_readme_recipe_is_what_the_script_draws(self):
        recipe = readme_recipe()
        self.assertGreaterEqual(len(recipe), 3, recipe)
        with open(SCRIPT, encoding="utf-8") as f:
            script = [line.strip() for line in f]
        for line in recipe:
            self.assertIn(line, script)

    def test_try_gesture_minimises_notepad(self):
        env = dict(os.environ, PW_EXE=self.env["PW_EXE"], PW_PROBE=self.env["PW_PROBE"])
        result = subprocess.run(["bash", SCRIPT], env=env, cwd=self.dir, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=120)
        out = result.stdout.decode("utf-8", "replace")
        self.assertEqual(result.returncode, 0, out + result.stderr.decode("utf-8", "replace"))
        states = re.findall(r"Notepad: iconic=(\d)", out)
        # Open and not minimised before the gesture, minimised after it.
        self.assertEqual(states, ["0", "1"], out)
        self.assertIn("Notepad was minimised by the gesture ↓→.", out)
        # The script closes what it opened.
        self.assertFalse(rig.window_exists("Notepad", "-"))
        self.assertFalse(rig.window_exists(rig.APP_CAPTION, rig.APP_CAPTION))


if __name__ == "__main__":
    unittest.main()
