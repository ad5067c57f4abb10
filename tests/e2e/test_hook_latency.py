"""How long the mouse waits for Pointerwright, as the user's other software
feels it: a second low-level mouse hook, installed after Pointerwright's,
times each call on to Pointerwright's hook.  Turning the volume with Alt and
the wheel over a window that has stopped answering, and drawing a gesture
with its trail on, let go in time or held past its 1.5 s, hold no mouse
event more than a few milliseconds; the volume commands still reach a
window that answers, and the gesture still acts."""

import threading
import time
import unittest

import rig
from test_gestures import DOWN, RIGHT, GestureTestCase

# How long a mouse event may wait in our hook.  Pointerwright's own work
# there takes well under 2 ms; the rest is room for Wine, whose every call
# from one program's hook to another's goes through the wineserver and two
# thread switches, on a machine whose two cores other work shares.  With
# the load at 9, a hook that waits for nothing still had one event in some
# 300 held over 20 ms (21 ms at most); a hook that waits holds every notch
# or every gesture's end.  So no event may wait over NOISE_LIMIT_MS, and no
# more than one in twenty (one at least) over HOOK_BOUND_MS.
HOOK_BOUND_MS = 20
NOISE_LIMIT_MS = 50
NOISE_SHARE = 20

STEPS = 3       # volume commands per notch
NOTCHES = 4     # quick notches in a run
NOTCH_GAP_MS = 60
# Both switches stand in the file at their defaults, volume control on and
# Alt its key, so that the test does not depend on what the defaults are.
VOLUME_INI = ["[功能设置]", "音量控制=1", "[音量控制]", "快捷键=1", f"音量变化={STEPS}"]
COMMAND_UP = "WM_APPCOMMAND cmd=10 self=1 device=0x0000 keys=0x0000"
BUSY = ("busy", (60, 60, 520, 420), (0xC0, 0x60, 0x30))
ANSWERING = ("answering", (700, 60, 520, 420), (0x30, 0x90, 0xC0))
# Long enough for the notches, shorter than the 5 s after which the system
# calls a window hung and a send that asks to give up on hung windows
# returns at once: a window that has just stopped answering is the one that
# makes a sender wait.
HANG_MS = 4000

GESTURE_INI = ["[功能设置]", "鼠标手势=1", "[鼠标手势]", "快捷键=1", "显示轨迹=1", "↓→=3"]
TARGET = ("target", (80, 60, 640, 560), (0x50, 0x70, 0xC0))
BUDGET_MS = 1500                # a gesture must be let go within this
TRAIL = (152, 204, 0)           # the trail's pen
TRAIL_TOLERANCE = 24
# A gesture held well past its budget: 48 moves 60 ms apart take about 3 s,
# so that some 20 of them come after it.
HELD_PAUSE = 0.06
MOVES_AFTER_BUDGET = 8


def slowest_events(events, count=3, first=None):
    """The `count` events that waited longest, each with its time after the
    first event (or after `first`, a time stamp), to print."""
    first = first if first is not None else events[0].time if events else 0
    ordered = sorted(events, key=lambda e: e.micros, reverse=True)[:count]
    return ", ".join(f"{e.kind} at +{e.time - first} ms: {e.micros / 1000:.2f} ms" for e in ordered)


class HookLatencyTestCase(rig.E2ETestCase):
    def report(self, title, figures, events=None):
        """Prints the figures (min, median, max in ms per kind) for the record."""
        text = f"\nhook time, {title}:\n{rig.hook_report(figures)}"
        if events:
            text += f"\n  slowest: {slowest_events(events)}"
        print(text, flush=True)

    def assert_still_timing_our_hook(self):
        """A hook reinstalled after the timer's would be called before it,
        and the timer would time nothing of Pointerwright's."""
        code, out = rig.probe("stats", rig.APP_CAPTION, rig.APP_CAPTION)
        self.assertIn(" reinstalls=0", out, "Pointerwright reinstalled its hook")

    def assert_no_event_held(self, events, what):
        """No event waited in the hook over NOISE_LIMIT_MS, and at most one
        in NOISE_SHARE over HOOK_BOUND_MS."""
        held = [e for e in events if e.micros > HOOK_BOUND_MS * 1000]
        allowed = max(1, len(events) // NOISE_SHARE)
        worst = max((e.micros for e in held), default=0)
        self.assertTrue(len(held) <= allowed and worst <= NOISE_LIMIT_MS * 1000,
                        f"{what}: {len(held)} of {len(events)} events held in Pointerwright's "
                        f"hook over {HOOK_BOUND_MS} ms: "
                        f"{slowest_events(held, len(held), events[0].time)}\n"
                        f"{rig.hook_report(rig.hook_figures(events))}")


class VolumeWheelLatencyTest(HookLatencyTestCase):
    def alt_notches(self, point):
        """Alt held around NOTCHES quick notches away from the user at `point`."""
        rig.move_to(*point)
        try:
            rig.xdotool("keydown", "alt", "click", "--repeat", NOTCHES, "--delay", NOTCH_GAP_MS,
                        rig.WHEEL_AWAY)
        finally:
            rig.key_up("alt")

    def test_volume_wheel_over_a_window_that_stopped_answering_holds_no_mouse_event(self):
        busy = self.open_window(*BUSY)
        answering = self.open_window(*ANSWERING)
        with self.start_app(VOLUME_INI) as app:
            # The keys go to a window that answers, so that Alt is seen held.
            rig.move_to(*answering.centre)
            rig.click(1)
            self.assertTrue(rig.wait_until(answering.has_focus, rig.EVENT_TIMEOUT))
            rig.move_to(*busy.centre)
            timer = self.time_hooks()
            busy.hang(HANG_MS)
            hung = time.monotonic()
            # Wine reads X input over a window on that window's own thread,
            # so a window that does not answer would also hold back the
            # wheel over it.  Injected, the notches go straight to the
            # system's input queue, as a real wheel's do on Windows.
            rig.key_down("alt")
            try:
                rig.send_wheel([120] * NOTCHES, gap_ms=NOTCH_GAP_MS)
            finally:
                rig.key_up("alt")
            events = timer.wait_for("wheel", NOTCHES)
            over_busy = timer.figures()
            self.report("Alt+wheel over a window that does not answer", over_busy, events)
            self.assertEqual(over_busy["wheel"].count, NOTCHES)
            # The window was not answering for any notch.
            self.assertLess(time.monotonic() - hung, HANG_MS / 1000 - 0.5,
                            "the notches took so long that the window answered again")
            self.assertNotIn("answering", busy.all_lines())

            # They were volume notches: Alt was seen, and none scrolled the
            # window once it answered again.
            self.assertTrue(busy.wait_answering(HANG_MS / 1000 + rig.EVENT_TIMEOUT))
            time.sleep(rig.SETTLE)
            self.assertEqual(busy.messages("WM_MOUSEWHEEL"), [])
            print(f"  {len(busy.messages('WM_APPCOMMAND'))} volume commands reached it once it "
                  f"answered again", flush=True)

            # A window that answers gets every command of every notch.
            timer.forget()
            answering.forget()
            self.alt_notches(answering.centre)
            self.assertEqual(answering.wait_for_count("WM_APPCOMMAND", NOTCHES * STEPS),
                             [COMMAND_UP] * (NOTCHES * STEPS))
            over_answering = timer.figures()
            self.report("Alt+wheel over a window that answers", over_answering, timer.events())
            self.assertEqual(over_answering["wheel"].count, NOTCHES)

            whole = timer.stop()
            self.report("the whole run, as the hook timer summed it up", whole)
            everything = timer.all_events()
            self.assertEqual(rig.hook_figures(everything), whole, "the timer's own sums")
            self.assert_still_timing_our_hook()
            self.assert_no_event_held(events, "over the window that does not answer")
            self.assert_no_event_held(everything, "over either window")
            self.assertEqual(app.close(), 0)


class GestureTrailLatencyTest(GestureTestCase, HookLatencyTestCase):
    def setUp(self):
        super().setUp()
        self.target = self.open_window(*TARGET)
        x, y, _, _ = self.target.client
        self.start = (x + 40, y + 40)
        # The hook swallowed the right button's release, so Wine takes the
        # button as held; with no hook left, a real release lets it forget.
        self.addCleanup(rig.click, 3)
        self.addCleanup(rig.move_to, *rig.NEUTRAL_POINT)

    def target_state(self):
        return rig.window_state(rig.PROBE_CLASS, self.target.name)

    def trail_on_screen(self, shot):
        """Whether the first stretch of the stroke down shows the trail."""
        x, y = self.start
        return any(all(abs(a - b) <= TRAIL_TOLERANCE for a, b in zip(shot.pixel(px, py), TRAIL))
                   for px in range(x - 4, x + 5) for py in range(y + 8, y + 60))

    def draw_watched(self, pause):
        """Draws ↓→ with Alt held, `pause` s after each move, and takes one
        screenshot 0.6 s into the drag; returns that screenshot."""
        shots = []

        def look():
            time.sleep(0.6)
            shots.append(rig.screenshot())
        watcher = threading.Thread(target=look)
        watcher.start()
        try:
            self.draw(self.start, [DOWN, RIGHT], pause=pause)
        finally:
            watcher.join()
        return shots[0]

    def test_gesture_with_its_trail_holds_no_mouse_event_and_acts(self):
        with self.start_gestures(GESTURE_INI) as app:
            timer = self.time_hooks()
            shot = self.draw_watched(pause=0.015)
            self.assertTrue(self.trail_on_screen(shot), "no trail showed during the drag")
            events = timer.wait_for("right-up", 1)
            figures = rig.hook_figures(events)
            self.report(f"a gesture with its trail, let go after {self.drag_seconds:.2f} s",
                        figures, events)
            self.assertTrue(rig.wait_until(lambda: self.target_state()["iconic"], rig.EVENT_TIMEOUT,
                                           0.1), f"not minimised {self.drag_report()}")
            self.assertEqual((figures["right-down"].count, figures["right-up"].count), (1, 1))
            self.assertGreaterEqual(figures["move"].count, 20)
            self.assert_still_timing_our_hook()
            self.assert_no_event_held(events, "a gesture with its trail")
            self.assertEqual(app.close(), 0)

    def test_gesture_held_past_its_time_with_its_trail_holds_no_mouse_event(self):
        with self.start_gestures(GESTURE_INI) as app:
            timer = self.time_hooks()
            shot = self.draw_watched(pause=HELD_PAUSE)
            self.assertTrue(self.trail_on_screen(shot), "no trail showed during the drag")
            events = timer.wait_for("right-up", 1)
            pressed = next(e.time for e in events if e.kind == "right-down")
            late = [e for e in events if e.time - pressed > BUDGET_MS]
            self.assertGreaterEqual(sum(1 for e in late if e.kind == "move"), MOVES_AFTER_BUDGET,
                                    self.drag_report())
            whole, after = rig.hook_figures(events), rig.hook_figures(late)
            self.report(f"a gesture with its trail held {self.drag_seconds:.2f} s", whole, events)
            self.report(f"its events after the {BUDGET_MS} ms", after, late)
            self.assert_still_timing_our_hook()
            self.assert_no_event_held(events, "a gesture held past its time")
            # Let go too late, it does nothing.
            time.sleep(rig.SETTLE)
            self.assertEqual(self.target_state()["iconic"], 0)
            self.assertEqual(app.close(), 0)


if __name__ == "__main__":
    unittest.main()
