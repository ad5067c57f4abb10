// The executable file name of a window's process, as the exclusion list
// and the debug console name programs.
#pragma once

#include <windows.h>

// The executable file name of the process that owns `window`.  FALSE, with
// `name` untouched, when there is no such window or process.
BOOL GetWindowExeName(HWND window, WCHAR (&name)[MAX_PATH]);

// The same for a process ID.
BOOL GetProcessExeName(DWORD processId, WCHAR (&name)[MAX_PATH]);
