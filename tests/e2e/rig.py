"""The test rig: runs Pointerwright and probe windows in the Wine virtual
desktop, drives the mouse with xdotool and looks at the screen.

Environment (set by ctest, or by hand after sourcing scripts/wine_env.sh):
  PW_EXE    Pointerwright.exe        PW_PROBE  pwprobe.exe
  PW_EDITOR pweditor.exe (a stand-in for Notepad)
  PW_WINE   Wine loader              PW_WORK   scratch folder
  DISPLAY, WINEPREFIX                the Xvfb and the prefix with the desktop

Every wait is a poll with a deadline; every process a test starts is closed
or killed by the test's cleanup.
"""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

def _read_version():
    header = os.path.join(os.path.dirname(__file__), "..", "..", "res", "version.h")
    with open(header, encoding="utf-8") as f:
        return re.search(r'^#define PW_VERSION_TEXT "([^"]+)"', f.read(), re.M).group(1)


APP_VERSION = _read_version()
APP_CAPTION = "Pointerwright v" + APP_VERSION  # class and title of the main window
APP_TEAL = (0x00, 0xA0, 0xA0)        # interior colour of the tray icon
PROBE_CLASS = "PwProbeWindow"

STARTUP_TIMEOUT = 20.0   # Wine can be slow to start a process
EVENT_TIMEOUT = 6.0      # an input event to show up in a log
SETTLE = 0.7             # quiet time before "nothing more arrived"

_REQUIRED = ("PW_EXE", "PW_PROBE", "PW_EDITOR", "PW_WINE", "PW_WORK", "DISPLAY", "WINEPREFIX")


def environment():
    missing = [name for name in _REQUIRED if not os.environ.get(name)]
    if missing:
        raise RuntimeError("the end-to-end tests need these environment variables: "
                           + ", ".join(missing)
                           + " (run them through ctest, or source scripts/wine_env.sh)")
    for name in ("PW_EXE", "PW_PROBE", "PW_EDITOR", "PW_WINE"):
        if not os.path.isfile(os.environ[name]):
            raise RuntimeError(f"{name}={os.environ[name]} is not a file")
    return {name: os.environ[name] for name in _REQUIRED}


def wine_path(path):
    """The Windows name of a host path (Wine's Z: drive is the host root)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wait_until(predicate, timeout, interval=0.05):
    """Polls until predicate() is truthy; returns its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


# --- INI files ---------------------------------------------------------------

def ini_bytes(lines):
    """An INI file as a user's editor saves it: UTF-16LE with a BOM, CRLF."""
    return b"\xff\xfe" + "".join(line + "\r\n" for line in lines).encode("utf-16-le")


def ini_lines(data):
    """The meaningful lines of a UTF-16LE file with BOM: blank lines dropped,
    spaces around section names, keys and values removed.  Fails when the
    file lacks the BOM."""
    if not data.startswith(b"\xff\xfe"):
        raise AssertionError(f"INI file does not start with the UTF-16LE BOM: {data[:16]!r}")
    text = data[2:].decode("utf-16-le")
    result = []
    for line in text.splitlines():
        line = line.strip()
        if not line:
            continue
        if "=" in line and not line.startswith((";", "[")):
            key, value = line.split("=", 1)
            line = key.strip() + "=" + value.strip()
        result.append(line)
    return result


# --- the screen ----------------------------------------------------------------

class Screenshot:
    def __init__(self, data):
        # P6 header: magic, width, height, maxval, each followed by one
        # whitespace byte (comments are not written by ImageMagick).
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        pos += 1
        if fields[0] != b"P6" or fields[3] != b"255":
            raise AssertionError(f"unexpected screenshot header {fields!r}")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos:pos + 3 * self.width * self.height]
        if len(self.pixels) != 3 * self.width * self.height:
            raise AssertionError("screenshot is cut short")

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def find_colour(self, colour, left, top, right, bottom):
        """Points of exactly `colour` within [left, right) x [top, bottom)."""
        target = bytes(colour)
        points = []
        for y in range(max(top, 0), min(bottom, self.height)):
            row = self.pixels[3 * y * self.width:3 * (y + 1) * self.width]
            start = 3 * max(left, 0)
            while True:
                i = row.find(target, start, 3 * min(right, self.width))
                if i < 0:
                    break
                if i % 3 == 0:
                    points.append((i // 3, y))
                    start = i + 3
                else:
                    start = i + 1
        return points


def save_region(shot, box, output):
    """Writes the part (left, top, right, bottom) of a screenshot to an image
    file; the format follows the file name."""
    left, top, right, bottom = box
    ppm = b"P6 %d %d 255\n" % (right - left, bottom - top) + b"".join(
        shot.pixels[3 * (y * shot.width + left):3 * (y * shot.width + right)]
        for y in range(top, bottom))
    subprocess.run(["/usr/bin/convert", "ppm:-", output], input=ppm, check=True)


def screenshot():
    result = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                            capture_output=True, timeout=30, check=True)
    return Screenshot(result.stdout)


class TrayIcon:
    """Pointerwright's icon in the taskbar's notification area, found by its
    teal pixels in the bottom-right corner of the desktop."""
    REGION_WIDTH = 240
    REGION_HEIGHT = 40
    MIN_PIXELS = 40  # the 16 px icon shows about 150 teal pixels

    def __init__(self, points):
        self.points = points

    @property
    def shown(self):
        return len(self.points) >= self.MIN_PIXELS

    @property
    def box(self):
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if self.points else None

    def __repr__(self):
        return f"TrayIcon({len(self.points)} teal pixels, box={self.box})"


def tray_icon(shot=None):
    shot = shot or screenshot()
    return TrayIcon(shot.find_colour(APP_TEAL, shot.width - TrayIcon.REGION_WIDTH,
                                     shot.height - TrayIcon.REGION_HEIGHT,
                                     shot.width, shot.height))


def changed_box(before, after, bottom=None, exclude=None):
    """The box (left, top, right, bottom; right and bottom exclusive) of the
    lowest band of rows above y `bottom` in which pixels differ between two
    screenshots, ignoring those inside the box `exclude`; None if none do.
    A menu is such a band; a window elsewhere that loses its activation
    when the menu opens changes rows of its own, above it."""
    bottom = after.height if bottom is None else bottom
    width = after.width
    box = None
    for y in range(bottom - 1, -1, -1):
        a = before.pixels[3 * y * width:3 * (y + 1) * width]
        b = after.pixels[3 * y * width:3 * (y + 1) * width]
        xs = [] if a == b else [
            x for x in range(width) if a[3 * x:3 * x + 3] != b[3 * x:3 * x + 3]
            and not (exclude and exclude[0] <= x < exclude[2] and exclude[1] <= y < exclude[3])]
        if not xs:
            if box is not None:
                break
            continue
        if box is None:
            box = [xs[0], y, xs[-1] + 1, y + 1]
        box[0], box[1], box[2] = min(box[0], xs[0]), y, max(box[2], xs[-1] + 1)
    return tuple(box) if box else None


class PopupMenu:
    """A popup menu on screen, its rows read from its pixels: runs of lines
    that differ from the menu's background, separated by blank lines.  A
    run of at most 3 lines is a separator, a taller one an item (its text,
    or the whole row when it is highlighted).  Nothing depends on the font
    or the item height."""
    TICK_STRIP = (4, 17)  # x range, from the menu's left edge, of the check marks

    def __init__(self, shot, box):
        self.shot, self.box = shot, box
        left, top, right, bottom = box
        # Inside the one-pixel frame.
        self.inner = (left + 1, top + 1, right - 1, bottom - 1)
        self.rows = self._rows()

    def _line(self, y):
        left, _, right, _ = self.inner
        return self.shot.pixels[3 * (y * self.shot.width + left):3 * (y * self.shot.width + right)]

    def _rows(self):
        left, top, right, bottom = self.inner
        counts = {}
        for y in range(top, bottom):
            line = self._line(y)
            for x in range(0, len(line), 3):
                counts[line[x:x + 3]] = counts.get(line[x:x + 3], 0) + 1
        background = max(counts, key=counts.get)
        blank = background * (right - left)
        rows, start = [], None
        for y in range(top, bottom + 1):
            busy = y < bottom and self._line(y) != blank
            if busy and start is None:
                start = y
            elif not busy and start is not None:
                rows.append(("separator" if y - start <= 3 else "item", start, y))
                start = None
        return rows

    def kinds(self):
        return [kind for kind, _, _ in self.rows]

    def items(self):
        return [(top, bottom) for kind, top, bottom in self.rows if kind == "item"]

    def item_point(self, index):
        """A point in the middle of the index-th item (0 is the top one)."""
        top, bottom = self.items()[index]
        left, _, right, _ = self.inner
        return ((left + right) // 2, (top + bottom) // 2)

    def ticked(self, index):
        """Whether the index-th item shows a check mark: pixels in the
        check-mark strip other than the row's own background (the strip's
        commonest colour, white or the highlight)."""
        top, bottom = self.items()[index]
        x0, x1 = (self.box[0] + d for d in self.TICK_STRIP)
        strip = [self.shot.pixel(x, y) for y in range(top, bottom) for x in range(x0, x1)]
        background = max(set(strip), key=strip.count)
        return sum(1 for p in strip if p != background) >= 4

    def __repr__(self):
        return f"PopupMenu(box={self.box}, rows={self.rows})"


def wait_for_menu(before, timeout=EVENT_TIMEOUT, bottom=None, exclude=None, min_items=1):
    """Waits until a menu has opened since the screenshot `before` and holds
    still (the same box and rows in two screenshots in a row); returns it,
    or None."""
    last = [None]

    def settled():
        shot = screenshot()
        box = changed_box(before, shot, bottom, exclude)
        if box is None or box[2] - box[0] < 20 or box[3] - box[1] < 20:
            last[0] = None
            return None
        menu = PopupMenu(shot, box)
        previous, last[0] = last[0], menu
        if len(menu.items()) < min_items or previous is None:
            return None
        return menu if (previous.box, previous.rows) == (menu.box, menu.rows) else None
    return wait_until(settled, timeout, interval=0.2)


def open_tray_menu(button=1, min_items=1):
    """Clicks the tray icon and returns the menu that opens (the pointer is
    then moved onto the menu's first row, which also hides the icon's
    tooltip), or None."""
    icon = tray_icon()
    if not icon.shown:
        return None
    before = screenshot()
    left, top, right, bottom = icon.box
    move_to((left + right) // 2, (top + bottom) // 2)
    click(button)
    # Above the taskbar: the icon itself changes when it is hovered.
    first = wait_for_menu(before, bottom=top - 2)
    if first is None:
        return None
    move_to((first.box[0] + first.box[2]) // 2, first.box[1] + 4)
    return wait_for_menu(before, bottom=top - 2, min_items=min_items)


def open_submenu(menu, index, min_items=1):
    """Hovers the index-th item of `menu` and returns the submenu that opens
    beside it, or None."""
    before = screenshot()
    move_to(*menu.item_point(index))
    return wait_for_menu(before, exclude=menu.box, min_items=min_items)


# --- mouse and keyboard --------------------------------------------------------

def xdotool(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True, timeout=30)


def move_to(x, y):
    # No --sync: xdotool then waits about 15 s for a motion that never
    # comes when the pointer is already there.  The X server handles the
    # move before any later xdotool request, so the order still holds.
    xdotool("mousemove", x, y)


def click(button=1, repeat=1, delay_ms=100):
    xdotool("click", "--repeat", repeat, "--delay", delay_ms, button)


def key_down(key):
    xdotool("keydown", key)


def key_up(key):
    xdotool("keyup", key)


def button_down(button):
    xdotool("mousedown", button)


def button_up(button):
    xdotool("mouseup", button)


# Wine merges pointer motions that queue up faster than it reads them, so a
# burst of moves reaches a hook as a few long jumps; 10 ms apart, each move
# arrives on its own while Wine's input thread keeps up.
DRAG_PAUSE = 0.01
# Wine runs a low-level mouse hook after the event, not before the input
# that follows: a key let go right after the button already reads as up
# (GetAsyncKeyState) when the hook sees the button go up.  A hand lets go of
# the key a moment later.
KEY_AFTER_BUTTON = 0.3


def drag(button, points, key=None, pause=DRAG_PAUSE, key_first=False):
    """Presses `button` at points[0] (with `key` held, if given), moves
    through the other points, pausing `pause` seconds after each (0: no
    pause, the moves go out as one burst; a list: one pause for each move),
    and lets go of the button and then of the key (with `key_first`, of the
    key a moment before the button).  One xdotool run, so that no process
    start lies between the moves.  Returns the seconds from the first move
    to the button's release."""
    args = ["keydown", key] if key else []
    args += ["mousemove", *points[0], "mousedown", button]
    pauses = pause if isinstance(pause, (list, tuple)) else [pause] * (len(points) - 1)
    for (x, y), wait in zip(points[1:], pauses, strict=True):
        args += ["mousemove", x, y] + (["sleep", wait] if wait else [])
    if key and key_first:
        args += ["keyup", key, "sleep", 0.1, "mouseup", button]
    else:
        args += ["mouseup", button]
        if key:
            args += ["sleep", KEY_AFTER_BUTTON, "keyup", key]
    start = time.monotonic()
    try:
        xdotool(*args)
    except BaseException:
        # Never leave a key or button held for the tests that follow.
        subprocess.run(["xdotool", "mouseup", str(button)] + (["keyup", key] if key else []),
                       timeout=30)
        raise
    return time.monotonic() - start - (KEY_AFTER_BUTTON if key and not key_first else 0)


WHEEL_AWAY = 4      # X button 4: a notch away from the user, delta +120
WHEEL_TOWARDS = 5   # X button 5: a notch towards the user, delta -120


def wheel(button):
    xdotool("click", button)


def send_wheel(deltas, gap_ms=5):
    """Wheel events of any delta, as a touchpad or a smooth wheel sends
    them, injected with SendInput at the pointer, `gap_ms` apart."""
    code, _ = probe("wheel", gap_ms, *deltas)
    if code != 0:
        raise AssertionError(f"probe wheel failed with {code}")


NEUTRAL_POINT = (640, 560)  # bare desktop, away from every probe window


def reset_buttons():
    """A click on the bare desktop while no hook runs.  Wine keeps a button
    whose release a hook swallowed as held (GetAsyncKeyState and the MK_*
    flags say so) until the next real release."""
    move_to(*NEUTRAL_POINT)
    click(1)


# --- the probe -----------------------------------------------------------------

def probe(*args, timeout=30, env=None):
    """Runs a one-shot probe command; returns (exit code, stdout).  `env`
    adds to its environment.

    The output goes through a file, not a pipe: when this call is the one
    that starts the wineserver, the server and the desktop process inherit
    the output handles and would hold a pipe open long after the probe ends."""
    rig_env = environment()
    with tempfile.TemporaryFile() as out:
        result = subprocess.run([rig_env["PW_WINE"], rig_env["PW_PROBE"], *[str(a) for a in args]],
                                env=dict(os.environ, **env) if env else None,
                                stdin=subprocess.DEVNULL, stdout=out,
                                stderr=subprocess.DEVNULL, timeout=timeout)
        out.seek(0)
        return result.returncode, out.read().decode("utf-8", "replace")


def hook_installed():
    """True once the running Pointerwright answers that its hook is in."""
    code, out = probe("stats", APP_CAPTION, APP_CAPTION)
    m = re.search(r"reinstalls=(-?\d+)", out)
    return code == 0 and m is not None and int(m.group(1)) >= 0


def window_exists(cls, title):
    return probe("find", cls, title)[0] == 0


WS_EX_TOPMOST = 0x00000008
SW_SHOWNORMAL, SW_MAXIMIZE = 1, 3
_CLIENT = re.compile(r"client=(-?\d+),(-?\d+),(\d+),(\d+)")


def window_client(cls, title):
    """The client area (x, y, w, h) of a top-level window, in screen
    coordinates; None when there is no such window."""
    code, out = probe("find", cls, title)
    m = _CLIENT.search(out)
    return tuple(int(v) for v in m.groups()) if code == 0 and m else None


def window_state(cls, title):
    """{'iconic', 'zoomed', 'visible', 'topmost', 'foreground'}: 0 or 1
    each; None when there is no such window."""
    code, out = probe("state", cls, title)
    m = re.search(r"iconic=.*", out)
    if code != 0 or not m:
        return None
    return {name: int(value) for name, value in (f.split("=") for f in m.group(0).split())}


def edit_text(cls, title):
    """The text of the window's first "Edit" child; None when there is no
    such window or it does not answer."""
    code, out = probe("text", cls, title)
    return out.split("\n", 1)[1] if code == 0 and "\n" in out else None


_CONTROL = re.compile(r"control id=(-?\d+) class=(\S*) rect=(-?\d+),(-?\d+),(\d+),(\d+) "
                      r"enabled=(\d) itemheight=(\d+) text=(.*)")


class Control:
    """A child control of a dialog as the probe saw it: its class, screen
    rectangle (x, y, w, h), enabled state, item height (list and combo
    boxes), text, and the entries of a list box."""

    def __init__(self, m):
        self.id = int(m.group(1))
        self.cls = m.group(2)
        self.rect = tuple(int(v) for v in m.group(3, 4, 5, 6))
        self.enabled = m.group(7) == "1"
        self.item_height = int(m.group(8))
        self.text = m.group(9).rstrip("\r")
        self.items = []

    @property
    def centre(self):
        x, y, w, h = self.rect
        return (x + w // 2, y + h // 2)

    def __repr__(self):
        return f"Control({self.id}, {self.cls}, {self.rect}, {self.text!r}, {self.items})"


def dialog_controls(cls, title):
    """{id: Control} of the window's child controls; None when there is no
    such window."""
    code, out = probe("controls", cls, title)
    if code != 0:
        return None
    controls, last = {}, None
    for line in out.splitlines():
        m = _CONTROL.match(line)
        if m:
            last = Control(m)
            controls[last.id] = last
        elif line.startswith("item=") and last is not None:
            last.items.append(line[5:].rstrip("\r"))
    return controls


def visible_windows(cls):
    """Client areas of the visible top-level windows of class `cls`."""
    code, out = probe("windows", cls)
    return [tuple(int(v) for v in m.groups()) for m in _CLIENT.finditer(out)] if code == 0 else []


def move_window(cls, title, rect):
    if probe("move", cls, title, *rect)[0] != 0:
        raise AssertionError(f"cannot move window {cls!r} {title!r}")


def show_window(cls, title, how):
    if probe("show", cls, title, how)[0] != 0:
        raise AssertionError(f"no window {cls!r} {title!r} to show")


def kill_window_process(cls, title):
    """Ends the process of the window at once, whatever it would ask."""
    return probe("kill", cls, title)[0] == 0


_READY = re.compile(r"ready hwnd=(0x[0-9A-F]+) client=(-?\d+),(-?\d+),(\d+),(\d+)")


class ProbeWindow:
    """A top-level window of another program, filled with one colour, that
    logs the mouse and focus messages it receives."""

    def __init__(self, rig, name, rect, colour, cls=PROBE_CLASS, popup=False):
        """`cls` gives the window a class of its own choosing, for windows
        that a program treats by their class; `popup` leaves out its caption
        and frame, as a game's full-screen window has none."""
        self.name = name
        self.cls = cls
        self.colour = colour
        self.log_path = os.path.join(rig.dir, f"probe-{name}.log")
        open(self.log_path, "wb").close()
        env = environment()
        x, y, w, h = rect
        child_env = dict(os.environ)
        if popup:
            child_env["PW_PROBE_POPUP"] = "1"
        self.process = subprocess.Popen(
            [env["PW_WINE"], env["PW_PROBE"], "open", wine_path(self.log_path), "120000",
             name if cls == PROBE_CLASS else f"{name}@{cls}",
             str(x), str(y), str(w), str(h), "%02X%02X%02X" % colour],
            cwd=rig.dir, stdin=subprocess.DEVNULL, env=child_env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        rig.windows.append(self)
        self.mark = 0
        ready = self.wait_for(lambda line: _READY.search(line), STARTUP_TIMEOUT)
        if not ready:
            raise AssertionError(f"probe window {name} did not open; log: {self.lines()}")
        m = _READY.search(ready[-1])
        self.hwnd = m.group(1)
        cx, cy, cw, ch = (int(v) for v in m.groups()[1:])
        self.client = (cx, cy, cw, ch)
        self.centre = (cx + cw // 2, cy + ch // 2)
        # Wine shows a new window on Xvfb a while after ShowWindow returns;
        # wait until its colour is really on screen.
        if not wait_until(lambda: screenshot().pixel(*self.centre) == colour, STARTUP_TIMEOUT,
                          interval=0.1):
            raise AssertionError(f"probe window {name} never appeared on screen")

    def all_lines(self):
        """Every message logged, without the name prefix."""
        with open(self.log_path, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        prefix = self.name + " "
        return [l[len(prefix):] for l in text.splitlines() if l.startswith(prefix)]

    def lines(self):
        """Messages logged since the last forget()."""
        return self.all_lines()[self.mark:]

    def messages(self, kind):
        return [l for l in self.lines() if l.split(" ", 1)[0] == kind]

    def forget(self):
        """Later calls of lines() see only what arrives from now on."""
        self.mark += len(self.lines())

    def wait_for(self, predicate, timeout=EVENT_TIMEOUT):
        """Waits for a line matching predicate; returns the lines so far, or
        an empty list on timeout."""
        def check():
            lines = self.lines()
            return lines if any(predicate(l) for l in lines) else []
        return wait_until(check, timeout)

    def wait_for_count(self, kind, count, timeout=EVENT_TIMEOUT):
        """Waits until `count` messages of `kind` arrived, then a quiet spell
        for any more; returns all of them."""
        wait_until(lambda: len(self.messages(kind)) >= count, timeout)
        time.sleep(SETTLE)
        return self.messages(kind)

    def ex_style(self):
        code, out = probe("style", self.cls, self.name)
        m = re.search(r"exstyle=(0x[0-9A-F]+)", out)
        if code != 0 or not m:
            raise AssertionError(f"probe window {self.name} is gone")
        return int(m.group(1), 16)

    def topmost(self):
        return bool(self.ex_style() & WS_EX_TOPMOST)

    def has_focus(self):
        focus = [l for l in self.all_lines() if l in ("WM_SETFOCUS", "WM_KILLFOCUS")]
        return bool(focus) and focus[-1] == "WM_SETFOCUS"

    def hang(self, milliseconds):
        """Makes the window's program stop answering for `milliseconds`, as a
        program busy in a long computation does: it reads no message, so a
        message sent to it waits.  Returns once it has stopped."""
        before = self.all_lines().count(f"hanging ms={milliseconds}")
        if probe("hang", self.cls, self.name, milliseconds)[0] != 0:
            raise AssertionError(f"probe window {self.name} is gone")
        if not wait_until(lambda: self.all_lines().count(f"hanging ms={milliseconds}") > before,
                          EVENT_TIMEOUT):
            raise AssertionError(f"probe window {self.name} did not stop answering")

    def wait_answering(self, timeout):
        """Waits until the window answers again after hang(); True if it does."""
        def answering():
            lines = [l for l in self.all_lines() if l.startswith("hanging ") or l == "answering"]
            return bool(lines) and lines[-1] == "answering"
        return wait_until(answering, timeout)

    def close(self):
        if self.process.poll() is None:
            probe("close", self.cls, self.name)
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)


# --- how long mouse events wait in the hooks -------------------------------------

HOOK_TIMER_CLASS = "PwProbeHookTimer"
HOOK_TIMER_TITLE = "hooktime"
HOOK_EVENT_KINDS = ("move", "left-down", "left-up", "right-down", "right-up", "wheel", "other")


class HookFigures:
    """How long the events of one kind waited: their number and the least,
    the median (the lower one of an even count) and the longest wait, in
    microseconds (all 0 when none came)."""

    def __init__(self, count, least, median, most):
        self.count, self.min, self.median, self.max = count, least, median, most

    @classmethod
    def of(cls, micros):
        if not micros:
            return cls(0, 0, 0, 0)
        ordered = sorted(micros)
        return cls(len(ordered), ordered[0], ordered[(len(ordered) - 1) // 2], ordered[-1])

    def __eq__(self, other):
        return (self.count, self.min, self.median, self.max) == \
               (other.count, other.min, other.median, other.max)

    def __repr__(self):
        return (f"n={self.count} min={self.min / 1000:.2f} median={self.median / 1000:.2f} "
                f"max={self.max / 1000:.2f} ms")


class HookEvent:
    """One mouse event as the hook timer saw it: its kind, its own time stamp
    (ms, GetTickCount's clock) and how long it waited in the older hooks."""

    def __init__(self, kind, time, micros):
        self.kind, self.time, self.micros = kind, time, micros

    def __repr__(self):
        return f"{self.kind}@{self.time}:{self.micros}us"


def hook_figures(events):
    """{kind: HookFigures} of a list of HookEvents, for every kind."""
    return {kind: HookFigures.of([e.micros for e in events if e.kind == kind])
            for kind in HOOK_EVENT_KINDS}


def hook_report(figures):
    """The figures of the kinds that came, a line each, to print."""
    return "\n".join(f"  {kind:<10} {figures[kind]}" for kind in HOOK_EVENT_KINDS
                     if figures[kind].count)


class HookTimer:
    """A low-level mouse hook of another program (the probe's hooktime),
    installed after Pointerwright's: the system calls it first and its
    call on to the next hook runs Pointerwright's, so it times how long each
    mouse event waits in Pointerwright's hook, as any other program with a
    mouse hook would feel it.  Start it once Pointerwright's hook is in."""

    def __init__(self, rig):
        self.summary_path = os.path.join(rig.dir, "hooktime.txt")
        self.events_path = os.path.join(rig.dir, "hooktime.events")
        for path in (self.summary_path, self.events_path):
            if os.path.exists(path):
                os.remove(path)
        env = environment()
        self.process = subprocess.Popen(
            [env["PW_WINE"], env["PW_PROBE"], "hooktime", wine_path(self.summary_path), "600000",
             wine_path(self.events_path)],
            cwd=rig.dir, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        rig.windows.append(self)  # closed with the probe windows when the test ends
        self.mark = 0
        if not wait_until(lambda: self._read_summary() or self.process.poll() is not None,
                          STARTUP_TIMEOUT) or self.process.poll() is not None:
            raise AssertionError(f"the hook timer did not start (exit code {self.process.poll()})")

    def _read_summary(self):
        """(state, {kind: HookFigures}) as the probe last wrote them, or None
        before it has."""
        try:
            with open(self.summary_path, encoding="utf-8") as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return None
        m = re.match(r"hooktime events=\d+ state=(\w+)", lines[0]) if lines else None
        if not m:
            raise AssertionError(f"unexpected hook timer summary: {lines}")
        figures = {}
        for line in lines[1:]:
            kind, rest = line.split(" ", 1)
            values = dict(field.split("=") for field in rest.split())
            figures[kind] = HookFigures(*(int(values[k])
                                          for k in ("count", "min", "median", "max")))
        return m.group(1), figures

    def all_events(self):
        """Every event timed so far (written within 0.1 s of its coming)."""
        try:
            with open(self.events_path, encoding="utf-8") as f:
                text = f.read()
        except FileNotFoundError:
            return []
        # A last line without its newline is still being written.
        lines = text.split("\n")[:-1]
        return [HookEvent(kind, int(time), int(micros))
                for kind, time, micros in (line.split() for line in lines)]

    def events(self):
        """The events timed since the last forget()."""
        return self.all_events()[self.mark:]

    def forget(self):
        """Later calls of events() see only what comes from now on."""
        self.mark += len(self.events())

    def wait_for(self, kind, count, timeout=EVENT_TIMEOUT):
        """Waits until `count` events of `kind` came since the last forget();
        returns the events since then."""
        wait_until(lambda: sum(1 for e in self.events() if e.kind == kind) >= count, timeout)
        return self.events()

    def figures(self):
        """{kind: HookFigures} of the events since the last forget()."""
        return hook_figures(self.events())

    def stop(self):
        """Removes the hook; returns {kind: HookFigures} of the whole run as
        the probe summed them up."""
        if probe("close", HOOK_TIMER_CLASS, HOOK_TIMER_TITLE)[0] != 0:
            raise AssertionError("no hook timer to stop")
        code = self.process.wait(timeout=STARTUP_TIMEOUT)
        summary = self._read_summary()
        if code != 0 or summary is None or summary[0] != "ended":
            raise AssertionError(f"the hook timer ended with {code}: {summary}")
        return summary[1]

    def close(self):
        if self.process.poll() is None:
            probe("close", HOOK_TIMER_CLASS, HOOK_TIMER_TITLE)
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)


# --- sound ------------------------------------------------------------------------

def _process_alive(pid):
    """True while `pid` runs (a zombie waiting for its parent counts as ended)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (FileNotFoundError, ProcessLookupError, IndexError):
        return False


class SoundServer:
    """A PulseAudio daemon with a null sink as its default, private to one
    test: it listens in a runtime folder of its own, and only the Wine
    processes given `env` (Wine's audio driver runs inside each process
    and finds the server through XDG_RUNTIME_DIR) hear it.  With
    running=False the folder stays empty: those processes find no server.

    `with rig.SoundServer(folder) as sound:` stops the daemon at the end."""

    CONFIG = ("load-module module-native-protocol-unix auth-anonymous=1\n"
              "load-module module-null-sink sink_name=nullsink\n"
              "set-default-sink nullsink\n")

    def __init__(self, folder, running=True):
        # Short and under /tmp: the server's socket path must fit the 108
        # bytes of a Unix socket address.
        self.runtime = tempfile.mkdtemp(prefix="pw-sound-")
        self.env = {"XDG_RUNTIME_DIR": self.runtime}
        self.pid = None
        if not running:
            return
        config = os.path.join(folder, "pulse.pa")
        with open(config, "w") as f:
            f.write(self.CONFIG)
        out = open(os.path.join(folder, "pulse.out"), "wb")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, HOME=folder)
        subprocess.run(["pulseaudio", "-n", "-F", config, "--exit-idle-time=-1",
                        "--daemonize=yes"], env=env, stdin=subprocess.DEVNULL, stdout=out,
                       stderr=out, timeout=30, check=True)
        out.close()
        pid_file = os.path.join(self.runtime, "pulse", "pid")
        socket = os.path.join(self.runtime, "pulse", "native")
        if not wait_until(lambda: os.path.exists(pid_file) and os.path.exists(socket),
                          STARTUP_TIMEOUT):
            shutil.rmtree(self.runtime, ignore_errors=True)
            raise AssertionError("PulseAudio did not start; see pulse.out")
        with open(pid_file) as f:
            self.pid = int(f.read().strip())

    def stop(self):
        if self.pid is not None:
            try:
                os.kill(self.pid, 15)
            except ProcessLookupError:
                pass
            wait_until(lambda: not _process_alive(self.pid), 10)
            self.pid = None
        shutil.rmtree(self.runtime, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False


# --- a desktop at another scale ----------------------------------------------------

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def _free_display():
    for n in range(100 + os.getpid() % 400, 1000):
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return n
    raise AssertionError("no free X display")


class ScaledDesktop:
    """A Wine desktop whose screen has `dpi` dots per inch: a prefix of its
    own beside the 96-dpi one (made once by scripts/wine_env.sh, kept in
    the build tree), on an Xvfb of its own.  While it is entered, every
    process the rig starts runs there; leaving it stops that prefix's
    wineserver and that Xvfb, and puts the environment back."""

    def __init__(self, dpi):
        self.dpi = dpi
        self.saved = {}
        self.xvfb = None

    def __enter__(self):
        env = environment()
        prefix = f"{env['WINEPREFIX']}-{self.dpi}dpi"
        n = _free_display()
        self.xvfb = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x800x24",
                                      "-nolisten", "tcp"], stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_until(lambda: os.path.exists(f"/tmp/.X11-unix/X{n}"), 10):
            self.__exit__()
            raise AssertionError(f"Xvfb did not start on :{n}")
        for name, value in (("DISPLAY", f":{n}"), ("WINEPREFIX", prefix)):
            self.saved[name] = os.environ.get(name)
            os.environ[name] = value
        # The prefix is made as the 96-dpi one is, with the scale added.
        with tempfile.TemporaryFile() as out:
            made = subprocess.run(
                ["bash", "-c", 'source scripts/wine_env.sh && [ "$WINEPREFIX" = "$1" ] && pw_prefix_init',
                 "-", prefix],
                cwd=ROOT, env=dict(os.environ, PW_DPI=str(self.dpi),
                                   PW_BUILD=os.path.dirname(env["WINEPREFIX"])),
                stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT, timeout=240)
            out.seek(0)
            log = out.read().decode("utf-8", "replace")
        if made.returncode != 0:
            self.__exit__()
            raise AssertionError(f"no {self.dpi}-dpi prefix at {prefix}: {log}")
        return self

    def __exit__(self, *exc):
        if os.environ.get("WINEPREFIX", "").endswith(f"-{self.dpi}dpi"):
            subprocess.run(["wineserver", "-k"], stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        for name, value in self.saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value
        self.saved = {}
        if self.xvfb is not None:
            self.xvfb.terminate()
            self.xvfb.wait(timeout=10)
            self.xvfb = None
        return False


# --- the registry of the prefix -------------------------------------------------

RUN_KEY = r"Software\Microsoft\Windows\CurrentVersion\Run"


def is_64bit_exe(path):
    """Whether a PE file is a 64-bit program (its optional header's magic)."""
    with open(path, "rb") as f:
        data = f.read(4096)
    pe = int.from_bytes(data[0x3C:0x40], "little")
    return data[pe + 24:pe + 26] == b"\x0b\x02"


def registry_view(exe):
    """The registry view a program sees: a 32-bit program's HKLM\Software
    lies in the 32-bit view of a 64-bit prefix."""
    return "/reg:64" if is_64bit_exe(exe) else "/reg:32"


def _reg(*args):
    env = environment()
    with tempfile.TemporaryFile() as out:
        result = subprocess.run([env["PW_WINE"], "reg", *args], stdin=subprocess.DEVNULL,
                                stdout=out, stderr=subprocess.DEVNULL, timeout=60)
        out.seek(0)
        return result.returncode, out.read().decode("utf-8", "replace")


def reg_value(key, name, view):
    """The data of a REG_SZ value as `wine reg query` shows it, or None."""
    code, out = _reg("query", key, "/v", name, view)
    if code != 0:
        return None
    for line in out.splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) >= 2 and parts[0] == name and parts[1].startswith("REG_"):
            return parts[2] if len(parts) == 3 else ""
    return None


def reg_set(key, name, data, view=None):
    """Writes a REG_SZ value; `view` is "/reg:32", "/reg:64" or None."""
    if _reg("add", key, "/v", name, "/d", data, "/f", *([view] if view else []))[0] != 0:
        raise AssertionError(f"could not write {key}\\{name}")


def reg_delete(key, name, view=None):
    _reg("delete", key, "/v", name, "/f", *([view] if view else []))


# --- the application -----------------------------------------------------------

class App:
    """One start of Pointerwright.exe."""

    def __init__(self, process):
        self.process = process

    def running(self):
        return self.process.poll() is None

    def window_exists(self):
        return window_exists(APP_CAPTION, APP_CAPTION)

    def wait_exit(self, timeout=STARTUP_TIMEOUT):
        """The exit code, or None if the program is still running."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def close(self, timeout=STARTUP_TIMEOUT):
        """Sends WM_CLOSE to the main window; returns the exit code, or None
        if the program does not end."""
        code, _ = probe("close", APP_CAPTION, APP_CAPTION)
        if code != 0:
            raise AssertionError("no Pointerwright window to close")
        return self.wait_exit(timeout)

    def stop(self):
        """Ends the program however it can: WM_CLOSE, then kill."""
        if self.running() and self.window_exists():
            probe("close", APP_CAPTION, APP_CAPTION)
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(timeout=10)

    # `with self.start_app(...) as app:` stops the program when the block
    # ends, even when a check in it fails, so the next start is not taken
    # for a second instance.
    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
        return False


class E2ETestCase(unittest.TestCase):
    """Gives each test a scratch folder holding a copy of Pointerwright.exe,
    and cleans up whatever the test started."""

    def setUp(self):
        self.env = environment()
        self.dir = os.path.join(self.env["PW_WORK"], re.sub(r"[^\w.-]", "_", self.id()))
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.dir)
        self.exe = os.path.join(self.dir, "Pointerwright.exe")
        shutil.copyfile(self.env["PW_EXE"], self.exe)
        self.ini = os.path.join(self.dir, "Pointerwright.ini")
        self._apps = []
        self.windows = []
        self.addCleanup(self._stop_everything)
        # A Pointerwright left over from an earlier run would make every
        # start of this test exit at once.
        if window_exists(APP_CAPTION, APP_CAPTION):
            probe("close", APP_CAPTION, APP_CAPTION)
            if not wait_until(lambda: not window_exists(APP_CAPTION, APP_CAPTION), 10):
                raise AssertionError("a Pointerwright from an earlier run does not close")
        move_to(*NEUTRAL_POINT)

    def write_ini(self, lines):
        with open(self.ini, "wb") as f:
            f.write(ini_bytes(lines))

    def read_ini(self):
        with open(self.ini, "rb") as f:
            return f.read()

    def launch(self, lang=None, env=None):
        """Starts Pointerwright without waiting for anything; `lang` sets
        its LANG (and with it the ANSI code page Wine gives it), `env` adds
        to its environment."""
        n = len(self._apps)
        out = open(os.path.join(self.dir, f"app{n}.out"), "wb")
        extra = dict(env or {})
        if lang:
            extra["LANG"] = lang
        env = dict(os.environ, **extra) if extra else None
        process = subprocess.Popen([self.env["PW_WINE"], self.exe], cwd=self.dir, env=env,
                                   stdin=subprocess.DEVNULL, stdout=out, stderr=out)
        out.close()
        app = App(process)
        self._apps.append(app)
        return app

    def start_app(self, ini=None, wait_for_icon=False, lang=None, env=None):
        """Starts Pointerwright (with `ini` lines as its INI file) and waits
        for its main window, and for its tray icon if asked."""
        if ini is not None:
            self.write_ini(ini)
        app = self.launch(lang, env)
        if not wait_until(lambda: app.window_exists() or not app.running(), STARTUP_TIMEOUT,
                          interval=0.1) or not app.running():
            raise AssertionError(f"Pointerwright did not start (exit code {app.process.poll()})")
        # The window comes before the hook: input made before the hook is
        # in would reach the windows unfiltered.
        if not wait_until(lambda: hook_installed() or not app.running(), STARTUP_TIMEOUT,
                          interval=0.05) or not app.running():
            raise AssertionError("Pointerwright never installed its mouse hook")
        if wait_for_icon and not wait_until(lambda: tray_icon().shown, STARTUP_TIMEOUT, 0.1):
            raise AssertionError(f"no tray icon: {tray_icon()}")
        return app

    def open_window(self, name, rect, colour, cls=PROBE_CLASS, popup=False):
        return ProbeWindow(self, name, rect, colour, cls, popup)

    def time_hooks(self):
        """Starts timing how long each mouse event waits in the hooks
        installed so far (Pointerwright's, once it runs)."""
        return HookTimer(self)

    def _stop_everything(self):
        for window in self.windows:
            window.close()
        for app in self._apps:
            app.stop()
