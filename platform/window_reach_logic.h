// Whether messages of ours can reach a window: decisions apart from the
// platform, so that tests can give them any class name or integrity level.
#pragma once

#include <windows.h>

// TRUE for the classes of the XAML and WinUI hosts.  Such windows read the
// wheel from the system's input stack and ignore a posted WM_MOUSEWHEEL;
// since Windows 8.1 the system itself delivers the wheel to the one under
// the cursor.
BOOL IsPostIgnoringClass(const WCHAR* className);

// Integrity levels as the system's mandatory labels give them (the RID of
// the label: 0x2000 medium, 0x3000 high, 0x4000 system), and two answers
// that are no level.
enum : DWORD {
    INTEGRITY_NONE = 0xFFFFFFFFu,     // the system has no integrity levels (XP)
    INTEGRITY_UNKNOWN = 0xFFFFFFFEu,  // the process's level could not be read
};

// TRUE when a window of a process at `target` silently drops what a process
// at `own` posts or sends to it.  A target level that cannot be read counts
// as above ours: the process is then one we may not even query, and letting
// the system deliver the input loses nothing.  Without a level of our own
// nothing is above us.
BOOL TargetRunsAboveUs(DWORD own, DWORD target);
