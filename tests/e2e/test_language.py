"""The interface in the user's language, read from the help box that the
visible tray menu opens: Chinese when the prefix's language is Chinese,
English when it is English, and English too for German, a language the
program has no texts of."""

import os
import shutil
import time
import unittest

import rig
from test_tray import HELP
MESSAGE_BOX = "#32770"

# LANG, the user's UI language Wine gives a program for it, and the start of
# the help text that language gets.
LANGUAGES = [
    ("en_US.UTF-8", "0x0409", "Pointerwright makes the mouse better to live with"),
    ("zh_CN.UTF-8", "0x0804", "Pointerwright 让鼠标更好用"),
    ("de_DE.UTF-8", "0x0407", "Pointerwright makes the mouse better to live with"),
]


class LanguageTest(rig.E2ETestCase):
    def help_box_text(self, lang):
        """Opens the help box through the tray menu of a Pointerwright run
        with LANG=lang; returns the box's text."""
        # As the release zip unpacks it: the box points to the README only
        # when one lies beside the program.
        shutil.copyfile(os.path.join(rig.ROOT, "res", "package", "README.txt"),
                        os.path.join(self.dir, "README.txt"))
        with self.start_app(lang=lang, wait_for_icon=True) as app:
            menu = rig.open_tray_menu(min_items=10)
            self.assertIsNotNone(menu, "the tray menu did not open")
            rig.move_to(*menu.item_point(HELP))
            rig.click(1)
            shown = rig.wait_until(lambda: rig.window_exists(MESSAGE_BOX, rig.APP_CAPTION), 10, 0.2)
            self.assertTrue(shown, "no help box")
            code, text = rig.probe("labels", MESSAGE_BOX, rig.APP_CAPTION)
            self.assertEqual(code, 0)
            rig.probe("close", MESSAGE_BOX, rig.APP_CAPTION)
            gone = rig.wait_until(lambda: not rig.window_exists(MESSAGE_BOX, rig.APP_CAPTION), 5, 0.2)
            self.assertTrue(gone, "the help box stayed")
            self.assertEqual(app.close(), 0)
        # After the line that names the window found.
        lines = text.replace("\r", "").split("\n")
        return "\n".join(l for l in lines if not l.startswith("hwnd=")).strip()

    def test_help_box_speaks_the_language_of_the_prefix(self):
        for lang, ui_language, start in LANGUAGES:
            with self.subTest(lang=lang):
                # Wine takes the language from the host's locale of that
                # name; scripts/setup.sh generates it.
                _, out = rig.probe("uilanguage", env={"LANG": lang})
                self.assertIn(f"ui={ui_language}", out,
                              f"Wine does not give {lang} its language: is the locale there?")
                text = self.help_box_text(lang)
                self.assertTrue(text.startswith(start), text)
                self.assertIn("README.txt", text)
                self.assertTrue(text.endswith(rig.APP_CAPTION), text)
                self.assertNotIn("http", text)
                time.sleep(rig.SETTLE)


if __name__ == "__main__":
    unittest.main()
