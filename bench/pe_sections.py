"""Prints the size of a Windows executable and its largest sections as the
file stores them (zero-filled data such as .bss takes no room in the file),
and with a goal, whether the size met it.

usage: python3 pe_sections.py EXE [COUNT [GOAL_BYTES]]
"""

import struct
import sys

# The names the linker gives sections whose name is too long for the header.
LONG_NAMES = {"/4": ".eh_frame"}


def sections(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    count = struct.unpack_from("<H", data, pe + 6)[0]
    table = pe + 24 + struct.unpack_from("<H", data, pe + 20)[0]
    for i in range(count):
        header = table + 40 * i
        name = data[header:header + 8].rstrip(b"\0").decode("ascii", "replace")
        raw_size = struct.unpack_from("<I", data, header + 16)[0]
        yield LONG_NAMES.get(name, name), raw_size


def main():
    path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    goal = int(sys.argv[3]) if len(sys.argv) > 3 else None
    with open(path, "rb") as f:
        data = f.read()
    print(f"{len(data):,} bytes ({len(data) / 1024:.1f} KB)")
    ranked = sorted(sections(data), key=lambda s: -s[1])[:count]
    print("largest sections: " + ", ".join(f"{name} {size:,}" for name, size in ranked))
    if goal is not None:
        verdict = "met" if len(data) <= goal else "missed"
        print(f"size: {len(data):,} B of at most {goal:,}: goal {verdict}")


if __name__ == "__main__":
    main()
