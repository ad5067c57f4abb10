"""The tray menu, driven through the visible icon and menu: its ticks, the
switches it flips and saves, hiding the icon, exit, autostart and editing
the INI file in Notepad (or in an editor that ends at once)."""

import os
import shutil
import time
import unittest

import rig

# The rows of the top menu and of its "设置" submenu, top to bottom: the
# greyed line of what the filters caught comes first.
TOP_KINDS = (["item", "separator"] + ["item"] * 4 + ["separator"] + ["item"] * 4 + ["separator"]
             + ["item"] * 3)
(COUNTS, FIX_CLICK, FIX_RELEASE, FIX_SCROLL, DEVICES, PASSTHROUGH, VOLUME, GESTURE, FULL_SCREEN,
 SETTINGS, HELP, EXIT) = range(12)
SETTINGS_KINDS = ["item", "item", "item", "separator", "item", "item"]
OPTIONS, EDIT_CONFIG, BINDINGS, HIDE_ICON, AUTOSTART = range(5)

# Every switch the menu saves, in the file's order, then the multiplier.
SWITCHES = [
    "[修复功能]", "单击=1", "释放=1", "滚动=1",
    "[设备选择]", "左键=0", "右键=0", "中键=0",
    "[功能设置]", "滚轮穿透=1", "音量控制=1", "鼠标手势=1", "显示图标=1",
    "全屏让路=1",
]

# Right of where Wine's Notepad opens, so a notch over it is never Notepad's.
HOVERED = ("hovered", (820, 120, 400, 260), (0x40, 0x40, 0xC0))

MESSAGE_BOX = "#32770"
IDNO = 7  # the message box's 否 (No) button


def wheel_delta(window):
    """Turns the wheel one notch away over `window`; the delta it got."""
    window.forget()
    rig.move_to(*window.centre)
    rig.wheel(rig.WHEEL_AWAY)
    wheel = window.wait_for_count("WM_MOUSEWHEEL", 1)
    if len(wheel) != 1:
        raise AssertionError(f"expected one notch, got {wheel}")
    return int(wheel[0].split()[1].split("=")[1])


def wait_for_delta(window, delta, timeout=10.0):
    """Turns notches over `window` until one arrives with `delta`; returns
    the deltas seen."""
    seen = []

    def notch():
        seen.append(wheel_delta(window))
        return seen[-1] == delta
    rig.wait_until(notch, timeout, interval=0.3)
    return seen


class TrayTestCase(rig.E2ETestCase):
    def setUp(self):
        super().setUp()
        self.view = rig.registry_view(self.env["PW_EXE"])
        self.run_keys = ["HKLM\\" + rig.RUN_KEY, "HKCU\\" + rig.RUN_KEY]
        self.clear_autostart()
        self.addCleanup(self.clear_autostart)

    def clear_autostart(self):
        for key in self.run_keys:
            rig.reg_delete(key, "Pointerwright", self.view)

    def run_values(self):
        return [rig.reg_value(key, "Pointerwright", self.view) for key in self.run_keys]

    def ini_value(self, line_start):
        """The line of the INI file that starts with `line_start`, or None."""
        try:
            lines = rig.ini_lines(self.read_ini())
        except (OSError, AssertionError, UnicodeDecodeError):
            return None
        return next((l for l in lines if l.startswith(line_start)), None)

    def menu(self):
        menu = rig.open_tray_menu(min_items=10)
        self.assertIsNotNone(menu, "the tray menu did not open")
        self.assertEqual(menu.kinds(), TOP_KINDS, menu)
        return menu

    def settings_menu(self, menu):
        submenu = rig.open_submenu(menu, SETTINGS, min_items=4)
        self.assertIsNotNone(submenu, "the 设置 submenu did not open")
        self.assertEqual(submenu.kinds(), SETTINGS_KINDS, submenu)
        return submenu

    def choose(self, menu, index):
        rig.move_to(*menu.item_point(index))
        rig.click(1)


class TrayMenuTest(TrayTestCase):
    def test_menu_ticks_every_switch_as_it_stands(self):
        cases = [
            ("defaults", SWITCHES,
             [False, True, True, True, False, True, True, True, True, False, False, False],
             [False, False, False, False, False]),
            ("some switched off", ["[修复功能]", "单击=0", "[功能设置]", "滚轮穿透=0", "鼠标手势=0",
                                   "全屏让路=0"],
             [False, False, True, True, False, False, True, False, False, False, False, False],
             [False, False, False, False, False]),
        ]
        for description, ini, ticks, settings_ticks in cases:
            with self.subTest(description), self.start_app(ini, wait_for_icon=True) as app:
                menu = self.menu()
                self.assertEqual([menu.ticked(i) for i in range(12)], ticks)
                submenu = self.settings_menu(menu)
                self.assertEqual([submenu.ticked(i) for i in range(5)], settings_ticks)
                rig.move_to(*rig.NEUTRAL_POINT)
                rig.click(1)
                self.assertEqual(app.close(), 0)

    def test_choosing_passthrough_saves_zero_and_the_wheel_is_no_longer_passed(self):
        hovered = self.open_window(*HOVERED)
        with self.start_app(SWITCHES + ["[滚轮穿透]", "滚动倍数=3"], wait_for_icon=True) as app:
            self.assertEqual(wheel_delta(hovered), 360)
            self.choose(self.menu(), PASSTHROUGH)
            saved = rig.wait_until(lambda: self.ini_value("滚轮穿透=") == "滚轮穿透=0", 5, 0.1)
            self.assertTrue(saved, rig.ini_lines(self.read_ini()))
            # Wine itself gives the notch to the window under the cursor,
            # but no longer multiplied.
            self.assertEqual(wheel_delta(hovered), 120)
            self.assertEqual(app.close(), 0)

    def test_wheel_filter_switches_off_with_no_button_chosen(self):
        # The defaults choose no button: the click filter's item is greyed
        # and does nothing, the wheel filter's is not.
        with self.start_app(SWITCHES, wait_for_icon=True) as app:
            menu = self.menu()
            self.choose(menu, FIX_CLICK)
            time.sleep(rig.SETTLE)
            self.assertEqual(self.ini_value("单击="), "单击=1", "a greyed item was chosen")
            rig.xdotool("key", "Escape")
            rig.move_to(*rig.NEUTRAL_POINT)
            rig.click(1)
            self.choose(self.menu(), FIX_SCROLL)
            saved = rig.wait_until(lambda: self.ini_value("滚动=") == "滚动=0", 5, 0.1)
            self.assertTrue(saved, rig.ini_lines(self.read_ini()))
            self.assertFalse(self.menu().ticked(FIX_SCROLL))
            rig.move_to(*rig.NEUTRAL_POINT)
            rig.click(1)
            self.assertEqual(app.close(), 0)

    def test_hide_icon_removes_the_icon_and_saves_zero(self):
        with self.start_app(SWITCHES, wait_for_icon=True) as app:
            self.choose(self.settings_menu(self.menu()), HIDE_ICON)
            gone = rig.wait_until(lambda: not rig.tray_icon().shown, 5, 0.1)
            self.assertTrue(gone, rig.tray_icon())
            saved = rig.wait_until(lambda: self.ini_value("显示图标=") == "显示图标=0", 5, 0.1)
            self.assertTrue(saved, rig.ini_lines(self.read_ini()))
            self.assertTrue(app.running())
            self.assertEqual(app.close(), 0)

    def test_exit_ends_the_program_with_code_0(self):
        app = self.start_app(SWITCHES, wait_for_icon=True)
        self.choose(self.menu(), EXIT)
        self.assertEqual(app.wait_exit(), 0)
        self.assertTrue(rig.wait_until(lambda: not rig.tray_icon().shown, 5, 0.1), rig.tray_icon())

    def test_click_elsewhere_closes_the_menu_and_chooses_nothing(self):
        with self.start_app(SWITCHES, wait_for_icon=True) as app:
            before = self.read_ini()
            menu = self.menu()
            box = menu.box
            rig.move_to(*rig.NEUTRAL_POINT)
            rig.click(1)

            def closed():
                shot = rig.screenshot()
                # The menu's frame and first row are desktop again.
                return all(shot.pixel(x, y) != menu.shot.pixel(x, y)
                           for x, y in ((box[0], box[1]), (box[0] + 10, menu.item_point(0)[1]),
                                        (box[2] - 1, box[3] - 1)))
            self.assertTrue(rig.wait_until(closed, 5, 0.2), "the menu stayed open")
            # And the next click on the icon opens it again.
            self.menu()
            rig.move_to(*rig.NEUTRAL_POINT)
            rig.click(1)
            self.assertEqual(self.read_ini(), before)
            self.assertEqual(app.close(), 0)


class AutostartTest(TrayTestCase):
    def test_autostart_writes_the_run_value_and_a_second_choice_removes_it(self):
        with self.start_app(SWITCHES, wait_for_icon=True) as app:
            self.choose(self.settings_menu(self.menu()), AUTOSTART)
            written = rig.wait_until(lambda: self.run_values()[0], 10, 0.3)
            # Wine runs programs with administrator rights: the machine-wide
            # value, this copy's path as it is (no blank in it).
            self.assertEqual(written, rig.wine_path(self.exe))
            self.assertEqual(self.run_values()[1], None)
            # The tick shows it the next time the menu opens.
            submenu = self.settings_menu(self.menu())
            self.assertTrue(submenu.ticked(AUTOSTART))
            self.choose(submenu, AUTOSTART)
            removed = rig.wait_until(lambda: self.run_values() == [None, None], 10, 0.3)
            self.assertTrue(removed, self.run_values())
            self.assertEqual(app.close(), 0)

    def test_from_a_temp_folder_the_warning_preselects_no_and_no_writes_nothing(self):
        folder = os.path.join(self.dir, "Temp", "Rar$EXa0.123")
        os.makedirs(folder)
        self.exe = os.path.join(folder, "Pointerwright.exe")
        shutil.copyfile(self.env["PW_EXE"], self.exe)
        self.ini = os.path.join(folder, "Pointerwright.ini")
        with self.start_app(SWITCHES, wait_for_icon=True) as app:
            self.choose(self.settings_menu(self.menu()), AUTOSTART)
            shown = rig.wait_until(lambda: rig.window_exists(MESSAGE_BOX, rig.APP_CAPTION), 10, 0.2)
            self.assertTrue(shown, "no warning")
            code, out = rig.probe("defbutton", MESSAGE_BOX, rig.APP_CAPTION)
            self.assertEqual((code, out.split()[-1:]), (0, ["defid=7"]), "No should be the default")
            # Enter presses the default button.  Under Wine the box now and
            # then opens without the keyboard focus (once in five runs here),
            # and on a loaded machine the key now and then never reaches it
            # however it is brought forward; a user then clicks 否 (No).
            def box_gone():
                return rig.wait_until(lambda: not rig.window_exists(MESSAGE_BOX, rig.APP_CAPTION),
                                      3, 0.2)
            gone = False
            for _ in range(2):
                rig.probe("focus", MESSAGE_BOX, rig.APP_CAPTION)
                rig.xdotool("key", "Return")
                gone = box_gone()
                if gone:
                    break
            if not gone:
                buttons = rig.dialog_controls(MESSAGE_BOX, rig.APP_CAPTION) or {}
                self.assertIn(IDNO, buttons, "the warning has no 否 (No) button")
                rig.move_to(*buttons[IDNO].centre)
                rig.click()
                gone = box_gone()
            self.assertTrue(gone, "the warning stayed")
            time.sleep(rig.SETTLE)  # a write would follow the answer at once
            self.assertEqual(self.run_values(), [None, None])
            self.assertEqual(app.close(), 0)


class EditConfigTest(TrayTestCase):
    def setUp(self):
        super().setUp()
        self.editor_log = os.path.join(self.dir, "editor.log")
        self.hovered = self.open_window(*HOVERED)

    def launch(self, lang=None, env=None):
        # The stand-in editor writes where this names, whatever runs it.
        extra = dict(env or {}, PW_EDITOR_LOG=rig.wine_path(self.editor_log))
        return super().launch(lang, extra)

    def editor_lines(self):
        if not os.path.exists(self.editor_log):
            return []
        with open(self.editor_log, encoding="utf-8") as f:
            return f.read().splitlines()

    def notepad_on_ini(self):
        return rig.window_exists("Notepad", "Pointerwright.ini - Notepad")

    def test_notepad_edit_of_the_multiplier_takes_effect(self):
        # A notepad.exe in the program's folder (also the current folder)
        # must never run in place of the system's.
        shutil.copyfile(self.env["PW_EDITOR"], os.path.join(self.dir, "notepad.exe"))
        with self.start_app(SWITCHES + ["[滚轮穿透]", "滚动倍数=1"], wait_for_icon=True) as app:
            self.assertEqual(wheel_delta(self.hovered), 120)
            self.choose(self.settings_menu(self.menu()), EDIT_CONFIG)
            self.assertTrue(rig.wait_until(self.notepad_on_ini, rig.STARTUP_TIMEOUT, 0.3),
                            "Wine's Notepad did not open the INI file")
            try:
                # The multiplier is the file's last line: replace its value.
                ends_with_newline = self.read_ini().endswith("\r\n".encode("utf-16-le"))
                keys = ["ctrl+End"] + ["BackSpace"] * (2 if ends_with_newline else 1)
                rig.xdotool("key", "--delay", "80", *keys, "5", "ctrl+s")
                saved = rig.wait_until(lambda: self.ini_value("滚动倍数=") == "滚动倍数=5", 10, 0.2)
                self.assertTrue(saved, rig.ini_lines(self.read_ini()))
            finally:
                rig.probe("close", "Notepad", "-")
            self.assertTrue(rig.wait_until(lambda: not self.notepad_on_ini(), 10, 0.2))
            self.assertEqual(wait_for_delta(self.hovered, 600)[-1], 600)
            self.assertEqual(self.editor_lines(), [], "the notepad.exe beside the program ran")
            self.assertEqual(app.close(), 0)

    def replace_system_notepad(self):
        """Puts the stand-in editor in place of the prefix's Notepad until
        the test ends."""
        # The system folder of a program of the prefix's own width.
        notepad = os.path.join(os.environ["WINEPREFIX"], "drive_c", "windows", "system32",
                               "notepad.exe")
        backup = os.path.join(self.env["PW_WORK"], "notepad.exe.original")
        with open(notepad, "rb") as f, open(self.env["PW_EDITOR"], "rb") as g:
            if f.read() != g.read():  # else left over from a run that broke off
                shutil.copyfile(notepad, backup)
        self.assertTrue(os.path.exists(backup))

        def restore():
            shutil.copyfile(backup, notepad)
            rig.reg_delete(r"HKCU\Software\Wine\DllOverrides", "notepad.exe", None)
        self.addCleanup(restore)
        shutil.copyfile(self.env["PW_EDITOR"], notepad)
        # Wine runs its own Notepad for that file unless told to load the file.
        rig.reg_set(r"HKCU\Software\Wine\DllOverrides", "notepad.exe", "native", None)

    def test_editor_that_ends_at_once_still_applies_a_later_save(self):
        self.replace_system_notepad()
        with self.start_app(SWITCHES + ["[滚轮穿透]", "滚动倍数=1"], wait_for_icon=True) as app:
            self.assertEqual(wheel_delta(self.hovered), 120)
            # A switch as no save writes it: the reload after the editor
            # ends rewrites it as 1, which shows when that reload happened.
            lines = SWITCHES + ["[滚轮穿透]", "滚动倍数=1"]
            self.write_ini([l if l != "单击=1" else "单击=7" for l in lines])
            self.choose(self.settings_menu(self.menu()), EDIT_CONFIG)
            started = rig.wait_until(self.editor_lines, rig.STARTUP_TIMEOUT, 0.2)
            self.assertEqual(started, [f'notepad.exe "{rig.wine_path(self.ini)}"'])
            reloaded = rig.wait_until(lambda: self.ini_value("单击=") == "单击=1", 10, 0.2)
            self.assertTrue(reloaded, rig.ini_lines(self.read_ini()))

            # The user saves in the window the editor handed the file to.
            self.write_ini(lines[:-1] + ["滚动倍数=5"])
            self.assertEqual(wait_for_delta(self.hovered, 600)[-1], 600)
            self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    unittest.main()
