// The exclusion list: programs, by the file name of their executable, over
// whose windows no gesture starts and the volume wheel stays out of the
// way.  In the INI file it is the section "排除列表", one name a line.
#pragma once

#include <windows.h>

#include "config/settings.h"

// The section as the profile reader returns it: each line NUL-terminated,
// one after the other; `length` is the count the reader reported.
struct ExclusionList {
    WCHAR text[EXCLUSION_CAPACITY];
    INT length;
};

// Longest entry compared; a longer line can name no executable and never
// matches.
enum { EXCLUSION_ENTRY_MAX = 255 };

// TRUE when an entry of the list equals `exeName` (A to Z folded).  An entry
// is a string whose NUL lies within the first `length` code units.
BOOL ExclusionListNames(const WCHAR* text, INT length, const WCHAR* exeName);

// Builds in `block` the section block that WritePrivateProfileSectionW
// takes: the lines of `text` (as the reader returned them) followed by
// `name`, each NUL-terminated, closed by one more NUL.  FALSE, with nothing
// to write, when `name` is listed already or when the section read back
// would not fit an ExclusionList.
BOOL BuildExclusionBlock(const WCHAR* text, INT length, const WCHAR* name,
                         WCHAR (&block)[EXCLUSION_CAPACITY]);

// The list every test uses.  Replaced in one step: a test that runs while
// it is replaced sees the old list or the new one, never a mixture.
void ReplaceExclusionList(const WCHAR* text, INT length);

// TRUE when the window under the screen point belongs to no process whose
// executable name the list holds.  One process lookup at most, however
// long the list: every running copy of a listed program is excluded.
BOOL IsPointAllowed(LONG x, LONG y);

// Adds the executable name of `window`'s process to the section of the INI
// file (keeping the lines already there) and to the list in use.
void AddExclusion(HWND window);
void AddExclusionTo(const WCHAR* iniPath, HWND window);
