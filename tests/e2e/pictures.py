"""What the scripts that take the README's pictures share: a copy of the
program of its own with a given INI file and language, the way to one of
its windows through the tray menu, and the crop of a window."""

import os
import shutil
import subprocess

import rig
import test_tray

MARGIN = 8
CAPTION = 32  # room above the client area for the window's caption


def start_copy(name, ini=None, lang=None):
    """Starts a copy of the program in a folder `name` of its own, with `ini`
    (lines; None: no file) and LANG `lang` (None: as this process runs),
    and waits for its tray icon."""
    env = rig.environment()
    folder = os.path.join(env["PW_WORK"], name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    exe = os.path.join(folder, "Pointerwright.exe")
    shutil.copyfile(env["PW_EXE"], exe)
    if ini is not None:
        with open(os.path.join(folder, "Pointerwright.ini"), "wb") as f:
            f.write(rig.ini_bytes(ini))
    child_env = dict(os.environ, LANG=lang) if lang else None
    process = subprocess.Popen([env["PW_WINE"], exe], cwd=folder, env=child_env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    app = rig.App(process)
    if not rig.wait_until(lambda: rig.tray_icon().shown, rig.STARTUP_TIMEOUT, 0.1):
        app.stop()
        raise SystemExit("no tray icon")
    return app


def open_settings_menu():
    """The tray menu and its "设置" submenu, open."""
    menu = rig.open_tray_menu(min_items=10)
    submenu = menu and rig.open_submenu(menu, test_tray.SETTINGS, min_items=5)
    if not submenu:
        raise SystemExit("the menu did not open")
    return menu, submenu


def open_window(item, cls, title, what):
    """Chooses `item` of the "设置" submenu and waits for the window it opens."""
    _, submenu = open_settings_menu()
    rig.move_to(*submenu.item_point(item))
    rig.click(1)
    if not rig.wait_until(lambda: rig.window_exists(cls, title), rig.STARTUP_TIMEOUT, 0.1):
        raise SystemExit(f"the {what} did not open")


def save_window(cls, title, output):
    """Saves the window with its caption and a margin, the pointer away."""
    rig.move_to(*rig.NEUTRAL_POINT)
    x, y, w, h = rig.window_client(cls, title)
    rig.save_region(rig.screenshot(),
                    (x - MARGIN, y - CAPTION - MARGIN, x + w + MARGIN, y + h + MARGIN), output)
