#include "config/exclusion.h"

#include <string.h>

#include "config/ini_file.h"
#include "config/settings_map.h"
#include "platform/process_name.h"
#include "platform/text_compare.h"

// The list in use.  Readers: the mouse hook (main thread) and gesture action
// threads; writers: ApplySettings and AddExclusion.  The lock is held only to
// copy or compare names, never around a call into the system, so the hook
// never waits longer than a copy of the list.
static ExclusionList activeList;
static CRITICAL_SECTION activeListLock;
// Serialises AddExclusion's read-modify-write of the file; action threads
// only, never the hook.
static CRITICAL_SECTION fileLock;
static const BOOL locksReady = (InitializeCriticalSection(&activeListLock),
                                InitializeCriticalSection(&fileLock), TRUE);

BOOL ExclusionListNames(const WCHAR* text, INT length, const WCHAR* exeName) {
    INT start = 0;
    for (INT i = 0; i < length; ++i) {
        if (text[i] != L'\0') continue;
        // text[start..i) is one entry; a line cut off by `length` before its
        // NUL is never reached here.
        if (i - start <= EXCLUSION_ENTRY_MAX && EqualsIgnoringAsciiCase(text + start, exeName))
            return TRUE;
        start = i + 1;
    }
    return FALSE;
}

BOOL BuildExclusionBlock(const WCHAR* text, INT length, const WCHAR* name,
                         WCHAR (&block)[EXCLUSION_CAPACITY]) {
    if (name[0] == L'\0' || ExclusionListNames(text, length, name)) return FALSE;
    // Whole lines only: a line that the reader cut off is dropped.
    INT kept = 0;
    for (INT i = 0; i < length; ++i) {
        if (text[i] == L'\0') kept = i + 1;
    }
    INT nameLength = lstrlenW(name);
    // The reader reports a section that fills its buffer as the buffer size
    // less 2, which cannot be told from a cut one: stay below that.
    if (kept + nameLength + 1 > EXCLUSION_CAPACITY - 3) return FALSE;
    memcpy(block, text, kept * sizeof(WCHAR));
    memcpy(block + kept, name, (nameLength + 1) * sizeof(WCHAR));
    block[kept + nameLength + 1] = L'\0';
    return TRUE;
}

void ReplaceExclusionList(const WCHAR* text, INT length) {
    if (length < 0) length = 0;
    if (length > EXCLUSION_CAPACITY - 1) length = EXCLUSION_CAPACITY - 1;
    EnterCriticalSection(&activeListLock);
    memcpy(activeList.text, text, length * sizeof(WCHAR));
    activeList.text[length] = L'\0';
    activeList.length = length;
    LeaveCriticalSection(&activeListLock);
}

BOOL IsPointAllowed(LONG x, LONG y) {
    EnterCriticalSection(&activeListLock);
    BOOL empty = activeList.length == 0;
    LeaveCriticalSection(&activeListLock);
    if (empty) return TRUE;

    POINT point = {x, y};
    WCHAR name[MAX_PATH];
    // No window or no process under the point: nothing to exclude.
    if (!GetWindowExeName(WindowFromPoint(point), name)) return TRUE;

    EnterCriticalSection(&activeListLock);
    BOOL listed = ExclusionListNames(activeList.text, activeList.length, name);
    LeaveCriticalSection(&activeListLock);
    return !listed;
}

void AddExclusionTo(const WCHAR* iniPath, HWND window) {
    WCHAR name[MAX_PATH];
    if (!GetWindowExeName(window, name)) return;
    EnterCriticalSection(&fileLock);
    // Built on the section as the file holds it now, so that lines added by
    // hand since the last load are kept too.
    ExclusionList current;
    current.length = static_cast<INT>(
        GetPrivateProfileSectionW(exclusionSection, current.text, EXCLUSION_CAPACITY, iniPath));
    WCHAR block[EXCLUSION_CAPACITY];
    if (BuildExclusionBlock(current.text, current.length, name, block)) {
        // The file is rewritten rather than handed to the profile writer:
        // that of some platforms (Wine's) drops section lines that have no
        // "=", and with them every entry listed before.  The writer is the
        // way out only when the file cannot be rewritten.
        IniEdit edit = {exclusionSection, NULL, name};
        if (EditIniFile(iniPath, edit) == INI_FAILED)
            WritePrivateProfileSectionW(exclusionSection, block, iniPath);
        ExclusionList reread;
        reread.length = static_cast<INT>(
            GetPrivateProfileSectionW(exclusionSection, reread.text, EXCLUSION_CAPACITY, iniPath));
        ReplaceExclusionList(reread.text, reread.length);
    }
    LeaveCriticalSection(&fileLock);
}

void AddExclusion(HWND window) {
    WCHAR path[MAX_PATH];
    if (IniPath(path)) AddExclusionTo(path, window);
}
