"""scripts/run.sh as a developer meets it: it names the Wine prefix, the
display and where the tray icon is, and Ctrl+C typed in its terminal closes
Pointerwright and ends the script with code 0.  A second run.sh while one
runs says where that one runs and leaves it alone, and Wine speaks the
user's language (LC_ALL over LANG)."""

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


SCRIPT = os.path.join(ROOT, "scripts", "run.sh")


def without_locale(env, **extra):
    """`env` with no locale of the desk's, and `extra` added."""
    env = {k: v for k, v in env.items() if k not in ("LC_ALL", "LC_MESSAGES", "LANG", "PW_LANG")}
    env.update(extra)
    return env


def read_until(fd, output, pattern, timeout):
    """Reads the terminal into `output` (a bytearray) until `pattern` shows
    up, the script ends or `timeout` passes."""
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


class Run:
    """One scripts/run.sh in a terminal of its own, as typed: Ctrl+C there
    is a SIGINT for the script's process group."""

    def __init__(self, test, env=None):
        self.test = test
        self.main, terminal = pty.openpty()
        self.process = subprocess.Popen(
            ["bash", SCRIPT], cwd=ROOT, stdin=terminal, stdout=terminal, stderr=terminal,
            start_new_session=True, env=env,
            preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        os.close(terminal)
        self.output = bytearray()
        test.addCleanup(self.clean_up)

    @property
    def text(self):
        return self.output.decode("utf-8", "replace")

    def wait_started(self):
        read_until(self.main, self.output, rb"Ctrl\+C to stop", 240)
        self.test.assertIn("Ctrl+C to stop", self.text)

    def stop(self):
        """Ctrl+C in its terminal; its exit code."""
        os.write(self.main, b"\x03")  # turned into SIGINT by the terminal
        code = self.process.wait(timeout=30)
        read_until(self.main, self.output, rb"$^", 1)
        return code

    def clean_up(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        os.close(self.main)
        # The program runs in a session of its own: a script that failed to
        # close it leaves it to the test.
        if rig.window_exists(rig.APP_CAPTION, rig.APP_CAPTION):
            rig.probe("close", rig.APP_CAPTION, rig.APP_CAPTION)
            rig.wait_until(lambda: not rig.window_exists(rig.APP_CAPTION, rig.APP_CAPTION), 10)


class RunScriptTest(rig.E2ETestCase):
    def read_until(self, fd, output, pattern, timeout):
        read_until(fd, output, pattern, timeout)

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


    def test_a_second_run_leaves_the_first_running_and_the_first_still_exits_0(self):
        first = Run(self)
        first.wait_started()
        self.assertTrue(rig.window_exists(rig.APP_CAPTION, rig.APP_CAPTION))
        with open(self.session_file(), encoding="utf-8") as f:
            program_pid = re.search(r"run_program_pid=(\d+)", f.read())
        self.assertIsNotNone(program_pid)
        # Typed in a new terminal with no display: it would start an Xvfb
        # of its own, and stop the prefix's Wine when it ends.
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        second = subprocess.run(["bash", SCRIPT], cwd=ROOT, env=env, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=240)
        out = second.stdout.decode("utf-8", "replace")
        self.assertEqual(second.returncode, 0, out + second.stderr.decode("utf-8", "replace"))
        self.assertIn(f"Pointerwright runs already, started by scripts/run.sh "
                      f"(pid {first.process.pid})", out)
        self.assertIn(f"X display:   {os.environ['DISPLAY']}\n", out)
        self.assertIn(f"Wine prefix: {os.environ['WINEPREFIX']}\n", out)
        self.assertIn(f"Program pid: {program_pid.group(1)}\n", out)
        self.assertNotIn("Tray icon", out)

        time.sleep(rig.SETTLE)
        self.assertIsNone(first.process.poll(), first.text)
        self.assertTrue(rig.window_exists(rig.APP_CAPTION, rig.APP_CAPTION))
        self.assertTrue(rig.tray_icon().shown)
        code = first.stop()
        self.assertEqual(code, 0, first.text)
        self.assertIn("Pointerwright exited with code 0", first.text)
        # The first run's record goes with it: a third run would start.
        self.assertFalse(os.path.exists(self.session_file()))

    def session_file(self):
        return os.path.join(os.path.dirname(os.environ["WINEPREFIX"]), "run",
                            f"run-{os.path.basename(os.environ['WINEPREFIX'])}.session")

    # The locale typed before run.sh, and the start of the help text the
    # tray menu then shows.
    LOCALES = [
        ({"LANG": "zh_CN.UTF-8"}, "Pointerwright 让鼠标更好用"),
        ({"LANG": "en_US.UTF-8", "LC_ALL": "zh_CN.UTF-8"}, "Pointerwright 让鼠标更好用"),
        ({"LANG": "zh_CN.UTF-8", "LC_ALL": "en_US.UTF-8"},
         "Pointerwright makes the mouse better to live with"),
    ]

    def test_the_menu_speaks_the_users_language(self):
        for locale, start in self.LOCALES:
            with self.subTest(**locale):
                run = Run(self, env=without_locale(os.environ, **locale))
                run.wait_started()
                menu = rig.open_tray_menu(min_items=10)
                self.assertIsNotNone(menu, "the tray menu did not open")
                # Help is the last item but one, above Exit.
                rig.move_to(*menu.item_point(len(menu.items()) - 2))
                rig.click(1)
                shown = rig.wait_until(lambda: rig.window_exists("#32770", rig.APP_CAPTION), 10, 0.2)
                self.assertTrue(shown, "no help box")
                code, text = rig.probe("labels", "#32770", rig.APP_CAPTION)
                rig.probe("close", "#32770", rig.APP_CAPTION)
                rig.wait_until(lambda: not rig.window_exists("#32770", rig.APP_CAPTION), 5, 0.2)
                self.assertEqual(code, 0)
                body = [l for l in text.replace("\r", "").split("\n") if not l.startswith("hwnd=")]
                self.assertTrue("\n".join(body).strip().startswith(start), text)
                self.assertEqual(run.stop(), 0, run.text)
                time.sleep(rig.SETTLE)

if __name__ == "__main__":
    unittest.main()
