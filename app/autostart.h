// Starting with Windows: the value "Pointerwright" under a Run key of the
// registry, machine-wide where this user may write it, else the user's own.
// Main thread only (tray menu and its commands).
#pragma once

#include <windows.h>

// TRUE when the machine-wide or the current user's Run value starts this
// executable.  Asked afresh each time the tray menu opens.
BOOL IsAutostartEnabled();

// Removes this executable's Run values when there is one, else writes one
// (after a warning owned by `owner` when the program runs from a folder
// whose path contains "Temp"; No writes nothing).  Reports nothing: the
// menu's tick shows the outcome the next time it opens.
void ToggleAutostart(HWND owner);

// The same two on Run keys the caller opened, for `exePath`.  `machine` is
// the machine-wide key (NULL when it cannot be opened at all; a key opened
// for reading only makes every change to it fail), `user` the current
// user's; a value goes to `machine` when the write there succeeds, else to
// `user`.
BOOL IsAutostartEnabledIn(HKEY machine, HKEY user, const WCHAR* exePath);
void ToggleAutostartIn(HWND owner, HKEY machine, HKEY user, const WCHAR* exePath);

// The warning shown before autostart is enabled from a temporary folder;
// its answer (IDYES or IDNO, No being the default button).
int ShowTemporaryFolderWarning(HWND owner);
