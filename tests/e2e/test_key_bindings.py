"""Key bindings and bindings per program, with real input under Wine: a
gesture bound to "按键:BrowserBack" hands the window under it the browser's
back command, one bound to "按键:Ctrl+W" types Ctrl+W into it although Alt
is still held, and a section "鼠标手势:notepad.exe" binds gestures for
Notepad alone."""

import re
import unittest

import rig
from test_gestures import DOWN, RIGHT, GestureTestCase, LEFT_RECT, NOTEPAD, Notepad, RIGHT_RECT

LEFT = (-1, 0)

APPCOMMAND_BROWSER_BACKWARD = 1
VK_CONTROL, VK_MENU, VK_W = 0x11, 0x12, 0x57
VK_UNASSIGNED = 0xE8  # pressed between Alt's down and up, so no menu opens
CTRL_W_CHAR = 0x17
PROBE_COLOUR = (0x30, 0x90, 0x60)

_KEY = re.compile(r"^(WM_\w+) vk=0x([0-9A-F]+) alt=(\d) up=(\d)")


def key_messages(lines):
    """(message, virtual key, Alt down) of each key message logged."""
    found = []
    for line in lines:
        m = _KEY.match(line)
        if m:
            found.append((m.group(1), int(m.group(2), 16), int(m.group(3))))
    return found


class KeyBindingTest(GestureTestCase):
    def probe(self, name="keys"):
        window = self.open_window(name, RIGHT_RECT, PROBE_COLOUR)
        x, y, _, _ = window.client
        window.start = (x + 200, y + 60)
        return window

    def test_app_key_hands_the_window_the_browser_back_command(self):
        with self.start_gestures(["[鼠标手势]", "←=按键:BrowserBack"]) as app:
            window = self.probe()
            window.forget()
            self.draw(window.start, [LEFT])
            lines = window.wait_for(lambda l: l.startswith("WM_APPCOMMAND"))
            commands = [l for l in lines if l.startswith("WM_APPCOMMAND")]
            self.assertEqual(len(commands), 1, f"{window.lines()} " + self.drag_report())
            self.assertIn(f"cmd={APPCOMMAND_BROWSER_BACKWARD} self=1", commands[0])
            # The press and the release stayed with the gesture.
            self.assertEqual([l for l in window.lines() if "BUTTON" in l], [])
            self.assertEqual(app.close(), 0)

    def test_chord_is_typed_without_the_alt_the_user_still_holds(self):
        with self.start_gestures(["[鼠标手势]", "↓=按键:Ctrl+W"]) as app:
            window = self.probe()
            window.forget()
            self.draw(window.start, [DOWN])
            lines = window.wait_for(lambda l: l.startswith("WM_KEYUP vk=0x11"))
            keys = key_messages(lines)
            ctrl_down = ("WM_KEYDOWN", VK_CONTROL, 0)
            self.assertIn(ctrl_down, keys, f"{lines} " + self.drag_report())
            chord = keys[keys.index(ctrl_down):]
            chord = chord[:chord.index(("WM_KEYUP", VK_CONTROL, 0)) + 1]
            self.assertEqual(chord, [ctrl_down, ("WM_KEYDOWN", VK_W, 0),
                                     ("WM_CHAR", CTRL_W_CHAR, 0), ("WM_KEYUP", VK_W, 0),
                                     ("WM_KEYUP", VK_CONTROL, 0)], lines)
            # Alt was let go around the chord: no key but the user's Alt and
            # the unassigned key that keeps its release from opening a menu
            # came as a system key, no character as a system character, and
            # no menu opened, also once the user let go.
            rig.wait_until(lambda: False, 1.0)
            keys = key_messages(window.lines())
            self.assertEqual([k for k in keys if k[0] == "WM_SYSCHAR" or k[0] == "WM_SYSKEYDOWN"
                              and k[1] not in (VK_MENU, VK_UNASSIGNED)], [], window.lines())
            self.assertNotIn(("WM_KEYDOWN", VK_W, 1), keys)
            self.assert_no_menu()
            self.assertEqual(app.close(), 0)

    def test_section_of_notepad_binds_the_gesture_for_notepad_alone(self):
        ini = ["[鼠标手势]", "↓=4", "→=3", "[鼠标手势:notepad.exe]", "↓=3", "→="]
        pad = Notepad(self, "bound", LEFT_RECT)
        with self.start_gestures(ini) as app:
            window = self.probe("global")
            # Notepad's own binding: minimised, not maximised.
            self.draw(pad.start, [DOWN])
            self.assert_state_becomes(pad, {"iconic": 1})
            self.assertEqual(pad.state()["zoomed"], 0)
            # The same gesture over another program runs the global one.
            self.draw(window.start, [DOWN])
            zoomed = rig.wait_until(
                lambda: (rig.window_state(rig.PROBE_CLASS, "global") or {}).get("zoomed"),
                rig.EVENT_TIMEOUT, 0.1)
            self.assertTrue(zoomed, f"{rig.window_state(rig.PROBE_CLASS, 'global')} "
                                    + self.drag_report())
            # An empty value turns a gesture off for Notepad only.
            rig.show_window(NOTEPAD, pad.title, rig.SW_SHOWNORMAL)
            pad.place()
            self.draw(pad.start, [RIGHT])
            self.assertFalse(rig.wait_until(lambda: pad.state()["iconic"], 2, 0.1),
                             "→ is off for Notepad")
            self.assertEqual(app.close(), 0)

    def test_release_point_chooses_the_program_when_the_action_hits_the_end(self):
        ini = ["[鼠标手势]", "生效位置=1", "←=4", "[鼠标手势:Notepad.EXE]", "←=3"]
        pad = Notepad(self, "end", LEFT_RECT)
        with self.start_gestures(ini) as app:
            window = self.probe("start")
            x, y, _, _ = pad.client()
            # Pressed over the probe, let go over Notepad: Notepad's binding
            # runs, on Notepad.
            start = (window.client[0] + 20, y + 60)
            end = self.draw(start, [LEFT], moves=(start[0] - x - 200) // 8)
            self.assertLess(end[0], x + 300, "the drag ends over Notepad")
            self.assert_state_becomes(pad, {"iconic": 1})
            self.assertEqual(rig.window_state(rig.PROBE_CLASS, "start")["zoomed"], 0)
            self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    unittest.main()
