#!/usr/bin/env bash
# Builds the i686 program and writes dist/Pointerwright-<version>.zip with
# Pointerwright.exe, README.txt and Pointerwright.example.ini.
#   PW_DIST   where the zip goes (default: <repo>/dist)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/wine_env.sh
source scripts/build.sh
pw_build i686 ON Pointerwright

version=$PW_VERSION  # from res/version.h, through wine_env.sh
dist=${PW_DIST:-$PW_ROOT/dist}
mkdir -p "$dist"
zip="$dist/Pointerwright-$version.zip"
# Users get the program without its symbols and the static runtime
# libraries' debug sections.
exe="$PW_BUILD/run/package/Pointerwright.exe"
mkdir -p "$(dirname "$exe")"
i686-w64-mingw32-strip --strip-all -o "$exe" "$PW_BUILD/i686/Pointerwright.exe"
python3 - "$exe" "$zip" <<'PY'
import sys
import zipfile

exe, target = sys.argv[1], sys.argv[2]

def windows_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read().replace("\r\n", "\n").replace("\n", "\r\n")

with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as z:
    z.write(exe, "Pointerwright.exe")
    # Notepad on any Windows reads these two as they are meant: UTF-8 with
    # a byte-order mark for the text, UTF-16 for the INI file as the
    # program itself writes it.
    z.writestr("README.txt", b"\xef\xbb\xbf" + windows_text("res/package/README.txt").encode("utf-8"))
    z.writestr("Pointerwright.example.ini",
               b"\xff\xfe" + windows_text("res/package/Pointerwright.example.ini").encode("utf-16-le"))
PY
echo "$zip"
