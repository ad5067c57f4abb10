"""The release package: scripts/package.sh writes a zip with the program,
its README and an example INI file, named for the program's version."""

import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import zipfile

import rig
from test_startup import STARTER_BINDINGS

ARROWS = "↑→↓←↗↘↙↖"

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def file_version(exe_bytes):
    """(major, minor) of the version resource's fixed file information."""
    at = exe_bytes.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        raise AssertionError("no version resource in the packaged program")
    ms, = struct.unpack_from("<I", exe_bytes, at + 8)
    return ms >> 16, ms & 0xFFFF


def pe_header(exe_bytes):
    return struct.unpack_from("<I", exe_bytes, 0x3C)[0]


def section_names(exe_bytes):
    """The section names, long ones ("/N") looked up in the string table."""
    pe = pe_header(exe_bytes)
    symbols, symbol_count = struct.unpack_from("<II", exe_bytes, pe + 12)
    count, = struct.unpack_from("<H", exe_bytes, pe + 6)
    table = pe + 24 + struct.unpack_from("<H", exe_bytes, pe + 20)[0]
    names = []
    for i in range(count):
        name = exe_bytes[table + 40 * i:table + 40 * i + 8].rstrip(b"\0").decode("ascii")
        if name.startswith("/") and symbols:
            start = symbols + 18 * symbol_count + int(name[1:])
            name = exe_bytes[start:exe_bytes.index(b"\0", start)].decode("ascii")
        names.append(name)
    return names


class PackageTest(unittest.TestCase):
    def test_zip_holds_the_program_readme_and_example_named_for_the_version(self):
        env = rig.environment()
        dist = tempfile.mkdtemp(dir=env["PW_WORK"] if os.path.isdir(env["PW_WORK"]) else None)
        self.addCleanup(shutil.rmtree, dist, ignore_errors=True)
        result = subprocess.run(["bash", os.path.join(ROOT, "scripts", "package.sh")],
                                env=dict(os.environ, PW_DIST=dist), capture_output=True,
                                timeout=600, stdin=subprocess.DEVNULL)
        self.assertEqual(result.returncode, 0, result.stdout[-2000:] + result.stderr[-2000:])

        zips = [name for name in os.listdir(dist) if name.endswith(".zip")]
        self.assertEqual(len(zips), 1, zips)
        m = re.fullmatch(r"Pointerwright-(\d+)\.(\d+)\.zip", zips[0])
        self.assertTrue(m, zips[0])
        with zipfile.ZipFile(os.path.join(dist, zips[0])) as z:
            self.assertEqual(sorted(z.namelist()),
                             ["Pointerwright.example.ini", "Pointerwright.exe", "README.txt"])
            exe = z.read("Pointerwright.exe")
            readme = z.read("README.txt")
            example = z.read("Pointerwright.example.ini")

        self.assertEqual(exe[:2], b"MZ")
        # Stripped: no symbols, and no section of debug information.
        self.assertEqual(struct.unpack_from("<I", exe, pe_header(exe) + 16)[0], 0, "symbols left in")
        self.assertEqual([n for n in section_names(exe) if n.startswith(".debug")], [])
        self.assertEqual(file_version(exe), (int(m.group(1)), int(m.group(2))))
        text = readme.decode("utf-8-sig")
        for needed in ("[鼠标手势]", "滚动倍数", "开机启动", "[排除列表]", "退出", "\r\n"):
            self.assertIn(needed, text)
        # The example is UTF-16 like the file the program writes, and its
        # bindings read back as the profile reader would see them.
        self.assertEqual(example[:2], b"\xff\xfe")
        lines = rig.ini_lines(example)
        self.assertIn("[鼠标手势]", lines)
        self.assertIn("↓→=6", lines)
        self.assertIn("↑→=notepad.exe", lines)
        self.check_example_bindings(lines)
        comments = " ".join(l for l in lines if l.startswith(";"))
        # Edits apply at once: the example must not send the user to restart.
        self.assertIn("takes effect at once", comments)
        self.assertNotIn("and restart", comments)
        for needed in ("Uninstalling", "Start with Windows", "Delete the folder", '"^"',
                       "SmartScreen", "Run anyway"):
            self.assertIn(needed, text)

    def check_example_bindings(self, lines):
        """The example's bindings are the starter set a new file gets, and
        the risky actions lie on gestures of two strokes or more."""
        section = lines[lines.index("[鼠标手势]") + 1:]
        section = section[:next((i for i, l in enumerate(section) if l.startswith("[")),
                                len(section))]
        bindings = {}
        for line in section:
            key, _, value = line.partition("=")
            if key and all(c in ARROWS for c in key):
                self.assertNotIn(key, bindings, f"{key} bound twice")
                bindings[key] = value
        starters = dict(l.split("=", 1) for l in STARTER_BINDINGS[1:])
        self.assertEqual({k: v for k, v in bindings.items() if k in starters}, starters)
        # No single stroke beyond the starters: a stroke drawn a little off
        # must not run something else.
        self.assertEqual(sorted(k for k in bindings if len(k) == 1),
                         sorted(k for k in starters if len(k) == 1))
        # Closing every window of a class, the monitors off and quitting.
        for action in ("7", "9", "10"):
            keys = [k for k, v in bindings.items() if v == action]
            self.assertEqual(len(keys), 1, (action, bindings))
            self.assertGreaterEqual(len(keys[0]), 2, (action, keys))


def menu_labels():
    """(Chinese, English) of each tray menu label, from the string tables,
    without the keyboard accelerators ("(&O)", "&")."""
    tables = {}
    for name in ("strings.rc", "bindings.rc", "options.rc"):
        with open(os.path.join(ROOT, "res", name), encoding="utf-8") as f:
            text = f.read()
        for block in text.split("LANGUAGE ")[1:]:
            language = block.split()[0].rstrip(",")
            # A language may have several blocks: their texts add up.
            tables.setdefault(language, {}).update(
                re.findall(r"^\s*(IDS_\w+)\s+\"(.*)\"\s*$", block, re.M))
    chinese, english = tables["LANG_CHINESE"], tables["LANG_ENGLISH"]
    with open(os.path.join(ROOT, "res", "resource.h"), encoding="utf-8") as f:
        ids = {name: int(value) for name, value in re.findall(r"#define (IDS_\w+)\s+(\d+)", f.read())}

    def bare(label):
        return re.sub(r"\(&\w\)", "", label).replace("&", "")
    # The menu's labels are the identifiers below 1100, and the items of
    # the windows it opens.
    return [(bare(chinese[name]), bare(english[name])) for name, value in ids.items()
            if value < 1100 or name.startswith("IDS_MENU_")]


class ReadmeTest(unittest.TestCase):
    def test_readme_names_every_tray_item_in_chinese_and_in_english(self):
        with open(os.path.join(ROOT, "res", "package", "README.txt"), encoding="utf-8") as f:
            readme = f.read()
        labels = menu_labels()
        self.assertGreaterEqual(len(labels), 15)
        for chinese, english in labels:
            self.assertIn(f"{chinese} / {english}", readme)
        self.assertIn("退出 (Exit)", readme)


if __name__ == "__main__":
    unittest.main()
