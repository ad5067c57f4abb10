// The rules of the autostart entry, apart from the registry: which stored
// values start this executable, what is stored, and which folders warrant
// a warning.
#pragma once

#include <windows.h>

enum {
    AUTOSTART_PATH_CAPACITY = 1024,                       // the executable's path, NUL included
    AUTOSTART_VALUE_CAPACITY = AUTOSTART_PATH_CAPACITY + 2,  // the same in double quotes
};

// TRUE when `value`, read from a Run key, starts this executable: its path
// as GetModuleFileNameW gives it, alone or in double quotes, equal but for
// the case of the letters A to Z.  A path followed by arguments, or the
// path of another copy, is not this executable's entry.
BOOL AutostartValueMatches(const WCHAR* value, const WCHAR* exePath);

// The text to store for `exePath`: the path itself, or, when it holds a
// blank, the path in double quotes, since the system would otherwise try
// "C:\Program.exe" (which anyone might plant) before the real file.
// FALSE when the path is empty or does not fit.
BOOL FormatAutostartValue(const WCHAR* exePath, WCHAR (&value)[AUTOSTART_VALUE_CAPACITY]);

// TRUE when the path contains "Temp" anywhere, exactly in that case: the
// program then seems to run from a temporary folder (an unpacked archive)
// that may be gone at the next logon.
BOOL IsTemporaryFolderPath(const WCHAR* exePath);
