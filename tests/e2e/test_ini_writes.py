"""Writes of the INI file that come together: the exclude gesture adds the
program under it to [排除列表] while a tray switch is saved, within the
same second, and the file afterwards holds both, with every other line as
it was."""

import os
import time
import unittest

import rig

# Ctrl, not Alt: Alt would close the tray menu that stays open meanwhile.
HOTKEY, HOTKEY_CODE = "ctrl", 2
EXCLUDE = "↓→"                 # bound to action 11 below
FIX_SCROLL = 3                 # 屏蔽无效滚动: the fourth item, under the line of what was caught
TARGET = ("target", (200, 120, 400, 300), (0x40, 0xA0, 0x40))

SWITCHES = [
    "[修复功能]", "单击=1", "释放=1", "滚动=1",
    "[设备选择]", "左键=0", "右键=0", "中键=0",
    "[功能设置]", "滚轮穿透=1", "音量控制=1", "鼠标手势=1", "显示图标=1",
    "全屏让路=1",
]
# Lines of the user's own that every write must keep.  Many of them, so
# that each write of the file takes a while (about 900 KB in UTF-16, below
# the 1 MB the program edits), as on a slow disk: two writers that do not
# wait for each other then meet inside the read-modify-write.
NOTES = ["[备注]"] + [f"; 第 {i:05d} 行：这一行是用户自己写的说明，任何保存都必须原样保留。"
                      for i in range(12000)]


def stroke(start, directions, moves=24, step=8):
    """xdotool arguments of a drag's moves from `start`, 15 ms apart."""
    args, (x, y) = [], start
    for dx, dy in directions:
        for _ in range(moves):
            x, y = x + dx * step, y + dy * step
            args += ["mousemove", x, y, "sleep", 0.015]
    return args


class SimultaneousWritesTest(rig.E2ETestCase):
    # Two writers that do not wait for each other meet in some rounds only.
    ROUNDS = 3

    def test_exclude_gesture_and_tray_switch_in_the_same_second_both_survive(self):
        probe_name = os.path.basename(self.env["PW_PROBE"])
        target = self.open_window(*TARGET)
        start = (target.client[0] + 40, target.client[1] + 30)
        ini = (SWITCHES + ["[鼠标手势]", f"快捷键={HOTKEY_CODE}", f"{EXCLUDE}=11",
                           "[排除列表]", "calc.exe"] + NOTES)
        for n in range(self.ROUNDS):
            with self.subTest(round=n), self.start_app(ini, wait_for_icon=True) as app:
                menu = rig.open_tray_menu(min_items=10)
                self.assertIsNotNone(menu, "the tray menu did not open")
                self.assertTrue(menu.ticked(FIX_SCROLL))
                # With the menu open, the exclude gesture over the target
                # and, as soon as it is let go, the switch: one xdotool run,
                # so that the gesture's write and the switch's come a few
                # tens of milliseconds apart.
                began = time.monotonic()
                rig.xdotool("keydown", HOTKEY, "mousemove", *start, "mousedown", 3,
                            *stroke(start, [(0, 1), (1, 0)]), "mouseup", 3, "keyup", HOTKEY,
                            "mousemove", *menu.item_point(FIX_SCROLL), "click", 1)
                drawn = f"(drawn and clicked in {time.monotonic() - began:.2f} s)"

                def both_written():
                    try:
                        lines = rig.ini_lines(self.read_ini())
                    except (OSError, AssertionError, UnicodeDecodeError):
                        return None
                    return "滚动=0" in lines and probe_name in lines and lines
                lines = rig.wait_until(both_written, 15, 0.2) or rig.ini_lines(self.read_ini())
                # Read after both: the switch and the program, each once,
                # and every other line as it was (compared whole: a list of
                # 12000 lines is no message to print).
                self.assertTrue("滚动=0" in lines and "滚动=1" not in lines,
                                f"the tray switch was lost {drawn}")
                self.assertEqual(section_of(lines, "[排除列表]"), ["calc.exe", probe_name],
                                 f"the exclusion was lost {drawn}")
                expected = [l for l in ini if l != "滚动=1"]
                kept = [l for l in lines if l not in ("滚动=0", probe_name)]
                self.assertTrue(kept == expected, f"other lines changed {drawn}: "
                                f"{len(kept)} lines, {len(expected)} expected")

                # And the list in use holds the program: the right button
                # over the target is its own again, with the gesture key held.
                target.forget()
                rig.drag(3, [start] + [(start[0], start[1] + 8 * i) for i in range(1, 12)],
                         key=HOTKEY)
                self.assertTrue(target.wait_for(lambda l: l.startswith("WM_RBUTTONUP")),
                                f"the target is still not excluded: {target.lines()}")
                self.assertEqual(app.close(), 0)


def section_of(lines, header):
    """The lines of section `header`, up to the next section."""
    if header not in lines:
        return []
    rest = lines[lines.index(header) + 1:]
    return rest[:next((i for i, l in enumerate(rest) if l.startswith("[")), len(rest))]


if __name__ == "__main__":
    unittest.main()
