"""Mouse gestures: with Alt held, a right-button drag over Wine's Notepad
is read as arrows, and the action bound to them in the INI file happens to
Notepad, to a program it starts, or to Pointerwright itself; over an
excluded program, or over the desktop and the taskbar, nothing happens."""

import os
import subprocess
import unittest

import rig

NOTEPAD = "Notepad"   # class of Wine's Notepad
MENU = "#32768"       # class of a popup menu's window
HOTKEY = "alt"        # the default gesture hotkey (快捷键=1)

# A stroke is 24 moves of 8 px, 15 ms apart: nine make an arrow, and the
# rest allow for moves that Wine merges when the machine is busy (with three
# busy loops on two cores its input thread stalled up to 180 ms, and every
# move queued meanwhile reached the hook as one jump).
STROKE_MOVES, STROKE_STEP, STROKE_PAUSE = 24, 8, 0.015
DOWN, RIGHT, UP = (0, 1), (1, 0), (0, -1)
DOWN_RIGHT = "↓→"     # DOWN then RIGHT
UP_RIGHT = "↑→"       # UP then RIGHT

LEFT_RECT = (80, 60, 520, 420)
RIGHT_RECT = (660, 60, 520, 420)
START_OFFSET = (60, 40)   # where a drag starts inside Notepad's client area
WHITE = (0xFF, 0xFF, 0xFF)  # Notepad's edit box


def stroke_points(start, strokes, moves=STROKE_MOVES, step=STROKE_STEP):
    """The points of a drag from `start`: each stroke is `moves` moves of
    `step` px in its direction."""
    points = [start]
    for dx, dy in strokes:
        for _ in range(moves):
            x, y = points[-1]
            points.append((x + dx * step, y + dy * step))
    return points


def gesture_ini(binding, arrows=DOWN_RIGHT, extra=()):
    return list(extra) + ["[鼠标手势]", f"{arrows}={binding}"]


class Notepad:
    """Wine's Notepad on an empty file of its own, so that its title,
    "NAME.txt - Notepad", tells it from any other."""

    def __init__(self, test, name, rect):
        path = os.path.join(test.dir, name + ".txt")
        open(path, "wb").close()
        self.title = f"{name}.txt - Notepad"
        env = rig.environment()
        self.process = subprocess.Popen([env["PW_WINE"], "notepad.exe", rig.wine_path(path)],
                                        cwd=test.dir, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        test.addCleanup(self.close)
        if not rig.wait_until(self.client, rig.STARTUP_TIMEOUT, 0.1):
            raise AssertionError(f"Notepad {self.title!r} did not open")
        # Notepad reopens where it was last closed, and maybe maximised.
        rig.show_window(NOTEPAD, self.title, rig.SW_SHOWNORMAL)
        rig.move_window(NOTEPAD, self.title, rect)
        self.place()

    def place(self):
        """Notes where a drag starts in the window as it is now, and waits
        until the window shows there."""
        x, y, _, _ = self.client()
        self.start = (x + START_OFFSET[0], y + START_OFFSET[1])
        if not rig.wait_until(lambda: rig.screenshot().pixel(*self.start) == WHITE,
                              rig.STARTUP_TIMEOUT, 0.1):
            raise AssertionError(f"Notepad {self.title!r} is not on screen at {self.start}")

    def client(self):
        return rig.window_client(NOTEPAD, self.title)

    def state(self):
        return rig.window_state(NOTEPAD, self.title)

    def text(self):
        return rig.edit_text(NOTEPAD, self.title)

    def close(self):
        # Killed, not closed: a changed text would make it ask to save.
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(timeout=10)


class GestureTestCase(rig.E2ETestCase):
    drag_seconds = None

    def draw(self, start, strokes, moves=STROKE_MOVES, step=STROKE_STEP, pause=STROKE_PAUSE,
             key=HOTKEY):
        """Draws a gesture with `key` held (None: no key); returns where it
        ends."""
        points = stroke_points(start, strokes, moves, step)
        # A gesture must be let go within 1.5 s; failures report how long
        # the drag took, in case the machine was too busy for that.
        self.drag_seconds = rig.drag(3, points, key=key, pause=pause)
        return points[-1]

    def drag_report(self):
        return f"(the last drag took {self.drag_seconds:.2f} s)"

    def start_gestures(self, ini):
        # The icon comes with the settings applied, right before the hook.
        return self.start_app(ini, wait_for_icon=True)

    def assert_state_becomes(self, window, expected, timeout=rig.EVENT_TIMEOUT):
        """Waits until the window's state holds `expected` (a subset of the
        state), or until the window is gone when `expected` is None."""
        def reached():
            state = window.state()
            if expected is None:
                return state is None
            return state is not None and all(state[k] == v for k, v in expected.items())
        if not rig.wait_until(reached, timeout, 0.1):
            self.fail(f"{window.title}: expected {expected}, state {window.state()} "
                      + self.drag_report())

    def assert_no_menu(self):
        self.assertEqual(rig.visible_windows(MENU), [], "a popup menu opened")


class GestureActionTest(GestureTestCase):
    CASES = [
        # (description, value bound to ↓→, ShowWindow before the gesture,
        #  state afterwards; None: the window is gone)
        ("3 minimises", "3", None, {"iconic": 1}),
        ("4 maximises", "4", None, {"zoomed": 1, "iconic": 0}),
        ("5 restores a maximised window", "5", rig.SW_MAXIMIZE, {"zoomed": 0, "iconic": 0}),
        ("1 keeps it on top of all others", "1", None, {"topmost": 1, "iconic": 0}),
        ("6 closes it", "6", None, None),
    ]

    def test_bound_action_happens_to_the_window_under_the_press(self):
        with self.start_gestures(gesture_ini("0")) as app:
            for n, (description, binding, before, expected) in enumerate(self.CASES):
                with self.subTest(description):
                    # Bindings are read at each gesture: no restart needed.
                    self.write_ini(gesture_ini(binding))
                    pad = Notepad(self, f"case{n}", LEFT_RECT)
                    if before is not None:
                        rig.show_window(NOTEPAD, pad.title, before)
                        self.assertTrue(rig.wait_until(lambda: pad.state()["zoomed"], 5, 0.1))
                        pad.place()
                    # The press lands on Notepad's edit box; the action
                    # climbs to the Notepad window.
                    self.draw(pad.start, [DOWN, RIGHT])
                    self.assert_state_becomes(pad, expected)
                    # The release did not reach Notepad: its edit box would
                    # have opened its context menu.
                    self.assert_no_menu()
                    pad.close()
            self.assertEqual(app.close(), 0)

    def test_bound_command_line_starts_the_program_on_top(self):
        launched = os.path.join(self.dir, "launched.txt")
        open(launched, "wb").close()
        title = "launched.txt - Notepad"
        self.addCleanup(lambda: rig.kill_window_process(NOTEPAD, title))
        pad = Notepad(self, "target", LEFT_RECT)
        with self.start_gestures(gesture_ini("notepad.exe " + rig.wine_path(launched))) as app:
            self.assertIsNone(rig.window_state(NOTEPAD, title))
            self.draw(pad.start, [DOWN, RIGHT])
            # Wine starts a program in a second or two; the raise waits 10 s.
            on_top = rig.wait_until(
                lambda: (rig.window_state(NOTEPAD, title) or {}).get("topmost"), 15, 0.2)
            self.assertTrue(on_top, f"launched window: {rig.window_state(NOTEPAD, title)} "
                                    + self.drag_report())
            # The action was the launch alone.
            self.assertEqual(pad.state()["topmost"], 0)
            self.assertEqual(app.close(), 0)

    def test_quit_gesture_ends_pointerwright(self):
        pad = Notepad(self, "target", LEFT_RECT)
        app = self.start_gestures(gesture_ini("10"))
        self.draw(pad.start, [DOWN, RIGHT])
        self.assertEqual(app.wait_exit(), 0, self.drag_report())
        self.assertFalse(app.window_exists())
        self.assertTrue(rig.wait_until(lambda: not rig.tray_icon().shown, 5, 0.1),
                        rig.tray_icon())
        self.assertEqual(pad.state()["iconic"], 0)


class ExclusionTest(GestureTestCase):
    def test_excluded_program_gets_the_right_click_instead(self):
        # Two processes of the same program: the entry covers both.
        pads = [Notepad(self, "left", LEFT_RECT), Notepad(self, "right", RIGHT_RECT)]
        ini = gesture_ini("3", extra=["[排除列表]", "notepad.exe"])
        with self.start_gestures(ini) as app:
            for pad in pads:
                with self.subTest(pad.title):
                    end = self.draw(pad.start, [DOWN, RIGHT])
                    # The edit box got the press and the release: its
                    # context menu opens where the button went up.
                    menus = rig.wait_until(lambda: rig.visible_windows(MENU), rig.EVENT_TIMEOUT)
                    self.assertEqual([m[:2] for m in menus], [end])
                    rig.xdotool("key", "Escape")
                    self.assertTrue(rig.wait_until(lambda: not rig.visible_windows(MENU), 5),
                                    "the context menu stays open")
                    self.assertEqual(pad.state()["iconic"], 0)

            # A program that is not listed still gets the gesture: the hook
            # was there all along.
            control = self.open_window("control", (300, 480, 500, 300), (0x40, 0x40, 0xC0))
            self.draw((control.client[0] + 20, control.client[1] + 20), [DOWN, RIGHT])
            minimised = rig.wait_until(
                lambda: (rig.window_state(rig.PROBE_CLASS, "control") or {}).get("iconic"),
                rig.EVENT_TIMEOUT, 0.1)
            self.assertTrue(minimised, f"{rig.window_state(rig.PROBE_CLASS, 'control')} "
                                       + self.drag_report())
            # and swallows the press and the release.
            self.assertEqual([l for l in control.lines() if "BUTTON" in l], [])
            self.assertEqual(app.close(), 0)


class HotkeyReleaseTest(GestureTestCase):
    def test_alt_let_go_after_a_gesture_opens_no_menu_bar(self):
        pad = Notepad(self, "typing", LEFT_RECT)
        with self.start_gestures(gesture_ini("1")) as app:
            rig.move_to(*pad.start)
            rig.click(1)
            self.assertTrue(rig.wait_until(lambda: pad.state()["foreground"], 5, 0.1))

            # Alt alone opens the menu bar, which eats the next letter.
            rig.xdotool("key", "alt", "type", "q")
            rig.xdotool("key", "Escape", "type", "z")
            self.assertEqual(rig.wait_until(pad.text, rig.EVENT_TIMEOUT), "z")

            self.draw(pad.start, [DOWN, RIGHT])
            self.assert_state_becomes(pad, {"topmost": 1})
            rig.xdotool("type", "x")
            self.assertEqual(rig.wait_until(lambda: pad.text() != "z" and pad.text(),
                                            rig.EVENT_TIMEOUT), "zx")
            self.assert_no_menu()
            self.assertEqual(app.close(), 0)


class ShellWindowTest(GestureTestCase):
    PLACES = [
        # (name, press point)
        ("desktop", (1000, 500)),
        ("taskbar", (700, 790)),
    ]

    def test_close_gesture_over_the_desktop_or_taskbar_does_nothing(self):
        witness = Notepad(self, "witness", LEFT_RECT)
        with self.start_gestures(gesture_ini("6", UP_RIGHT)) as app:
            for name, point in self.PLACES:
                with self.subTest(name):
                    self.write_ini(gesture_ini("6", UP_RIGHT))
                    self.draw(point, [UP, RIGHT])
                    # Closing the desktop would end the session, and every
                    # program in it.
                    ended = rig.wait_until(
                        lambda: witness.state() is None or not app.running(), 3, 0.2)
                    self.assertFalse(ended, f"Notepad {witness.state()}, "
                                            f"Pointerwright running: {app.running()}")

                    # The same gesture bound to a command line shows that it
                    # was recognised there.
                    marker = os.path.join(self.dir, name + ".txt")
                    open(marker, "wb").close()
                    title = name + ".txt - Notepad"
                    self.addCleanup(lambda: rig.kill_window_process(NOTEPAD, title))
                    self.write_ini(gesture_ini("notepad.exe " + rig.wine_path(marker), UP_RIGHT))
                    self.draw(point, [UP, RIGHT])
                    self.assertTrue(rig.wait_until(lambda: rig.window_state(NOTEPAD, title), 15,
                                                   0.2),
                                    f"Notepads: {rig.visible_windows(NOTEPAD)} " + self.drag_report())
                    rig.kill_window_process(NOTEPAD, title)
            self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    unittest.main()
