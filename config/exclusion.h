// The exclusion list: programs, by the file name of their executable, over
// whose windows no gesture starts and the volume wheel stays out of the
// way.  In the INI file it is the section "排除列表", one name a line.
#pragma once

#include <windows.h>

#include "config/exclusion_logic.h"
#include "config/settings.h"

// The section as the profile reader returns it: each line NUL-terminated,
// one after the other; `length` is the count the reader reported.
struct ExclusionList {
    WCHAR text[EXCLUSION_CAPACITY];
    INT length;
};

// The name lookup behind the test, a process's executable name; it points
// at the real call, tests count its calls.
struct ExclusionPlatform {
    BOOL (*processExeName)(DWORD processId, WCHAR (&name)[MAX_PATH]);
};

extern ExclusionPlatform exclusionPlatform;

// The list every test uses.  Replaced in one step: a test that runs while
// it is replaced sees the old list or the new one, never a mixture.  Every
// replacement drops the answers remembered for the old list.
void ReplaceExclusionList(const WCHAR* text, INT length);

// TRUE when the window under the screen point belongs to no process whose
// executable name the list holds.  One process lookup at most, however
// long the list, and none for a process whose answer is remembered: every
// running copy of a listed program is excluded.
BOOL IsPointAllowed(LONG x, LONG y);

// The same for a process.
BOOL IsProcessAllowed(DWORD processId);

// Looks up, off the hook's path, the processes a press is likely to come
// over next (the window under the cursor and the foreground window), and
// lets go of answers that no longer hold.  The main window calls it once a
// second.
void WarmExclusionCache();

// Adds the executable name of `window`'s process to the section of the INI
// file (keeping the lines already there) and to the list in use.
void AddExclusion(HWND window);
void AddExclusionTo(const WCHAR* iniPath, HWND window);
