"""scripts/run.sh as a developer meets it: it names the Wine prefix, the
display and where the tray icon is, and Ctrl+C typed in its terminal closes
Pointerwright and ends the script with code 0."""

import os
import pty
import re
import select
import signal
import subprocess
import time
import unittest

import rig

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


class RunScriptTest(rig.E2ETestCase):
    def read_until(self, fd, output, pattern, timeout):
        """Reads the terminal into `output` (a bytearray) until `pattern`
        shows up, the script ends or `timeout` passes."""
        deadline = time.monotonic() + timeout
        while not re.search(pattern, output) and time.monotonic() < deadline:
            ready, _, _ = select.select([fd], [], [], 0.2)
            if not ready:
                continue
            try:
                data = os.read(fd, 4096)
            except OSError:  # the script ended and closed the terminal
                return
            if not data:
                return
            output.extend(data)

    def test_run_script_names_its_places_and_ctrl_c_ends_it_with_code_0(self):
        main, terminal = pty.openpty()
        # In a terminal of its own, as typed: Ctrl+C there is a SIGINT for
        # the script's process group.
        process = subprocess.Popen(
            ["bash", os.path.join(ROOT, "scripts", "run.sh")], cwd=ROOT, stdin=terminal,
            stdout=terminal, stderr=terminal, start_new_session=True,
            preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        os.close(terminal)
        output = bytearray()
        try:
            self.read_until(main, output, rb"Ctrl\+C to stop", 240)
            text = output.decode("utf-8", "replace")
            self.assertIn("Ctrl+C to stop", text)
            self.assertIn(f"Wine prefix: {os.environ['WINEPREFIX']}", text)
            self.assertIn(f"X display:   {os.environ['DISPLAY']}", text)
            icon = rig.tray_icon()
            self.assertTrue(icon.shown, icon)
            m = re.search(r"Tray icon: .*at (\d+) (\d+)", text)
            self.assertIsNotNone(m, text)
            x, y = int(m.group(1)), int(m.group(2))
            left, top, right, bottom = icon.box
            self.assertTrue(left <= x < right and top <= y < bottom, (x, y, icon))
            self.assertTrue(rig.window_exists(rig.APP_CAPTION, rig.APP_CAPTION))

            os.write(main, b"\x03")  # Ctrl+C, turned into SIGINT by the terminal
            code = process.wait(timeout=30)
            self.read_until(main, output, rb"$^", 1)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            os.close(main)
            # The program runs in a session of its own: a script that
            # failed to close it leaves it to this test.
            if rig.window_exists(rig.APP_CAPTION, rig.APP_CAPTION):
                rig.probe("close", rig.APP_CAPTION, rig.APP_CAPTION)
        text = output.decode("utf-8", "replace")
        self.assertEqual(code, 0, text)
        self.assertIn("Pointerwright exited with code 0", text)
        self.assertFalse(rig.window_exists(rig.APP_CAPTION, rig.APP_CAPTION))
        self.assertTrue(rig.wait_until(lambda: not rig.tray_icon().shown, 5, 0.2),
                        "the tray icon stayed")


if __name__ == "__main__":
    unittest.main()
