#include "config/exclusion.h"

#include <string.h>

#include "config/ini_file.h"
#include "config/settings_map.h"
#include "platform/process_name.h"

ExclusionPlatform exclusionPlatform = {GetProcessExeName};

// The list in use, and its generation, counted up by every replacement so
// that answers found against an older list are told apart.  Readers: the
// mouse hook (main thread) and gesture action threads; writers:
// ApplySettings and AddExclusion.  The lock is held only to copy or compare
// names, never around a call into the system, so the hook never waits
// longer than a copy of the list.
static ExclusionList activeList;
static LONG activeGeneration;
static CRITICAL_SECTION activeListLock;
static const BOOL lockReady = (InitializeCriticalSection(&activeListLock), TRUE);

// Answers remembered per process.  Whichever thread takes `cacheTaken` (one
// interlocked exchange) owns the entries and their handles until it gives
// it back: the hook, the once-a-second warm-up (both on the main thread)
// or a gesture action thread.  A thread that finds it taken looks the
// process up itself rather than wait, so the hook never waits for another
// thread here.
static ExclusionCacheEntry cacheEntries[EXCLUSION_CACHE_SLOTS];
static DWORD cacheUses;
static volatile LONG cacheTaken;

void ReplaceExclusionList(const WCHAR* text, INT length) {
    if (length < 0) length = 0;
    if (length > EXCLUSION_CAPACITY - 1) length = EXCLUSION_CAPACITY - 1;
    EnterCriticalSection(&activeListLock);
    memcpy(activeList.text, text, length * sizeof(WCHAR));
    activeList.text[length] = L'\0';
    activeList.length = length;
    ++activeGeneration;
    LeaveCriticalSection(&activeListLock);
}

// Whether the list in use has no entries; `*generation` is its generation.
static BOOL ListIsEmpty(LONG* generation) {
    EnterCriticalSection(&activeListLock);
    BOOL empty = activeList.length == 0;
    *generation = activeGeneration;
    LeaveCriticalSection(&activeListLock);
    return empty;
}

// The process's name looked up and compared with the list in use.
// `*known`: the process was found, so the answer may be remembered;
// `*generation`: that of the list it was compared with.
static BOOL LookUpProcess(DWORD processId, BOOL* known, LONG* generation) {
    WCHAR name[MAX_PATH];
    // No such process: nothing to exclude.
    *known = exclusionPlatform.processExeName(processId, name);
    if (!*known) return TRUE;
    EnterCriticalSection(&activeListLock);
    BOOL listed = ExclusionListNames(activeList.text, activeList.length, name);
    *generation = activeGeneration;
    LeaveCriticalSection(&activeListLock);
    return !listed;
}

static BOOL StillRunning(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_TIMEOUT; }

static void DropEntry(ExclusionCacheEntry& entry) {
    if (entry.process != NULL) CloseHandle(entry.process);
    entry = ExclusionCacheEntry();
}

// The answer for the process, from the cache or looked up and remembered.
// Only the cache's owner calls it.
static BOOL CachedAnswer(DWORD processId, LONG generation) {
    if (processId == 0) return TRUE;
    INT slot = FindExclusionEntry(cacheEntries, EXCLUSION_CACHE_SLOTS, processId);
    if (slot >= 0) {
        ExclusionCacheEntry& entry = cacheEntries[slot];
        if (JudgeExclusionEntry(entry, processId, StillRunning(entry.process), generation) ==
            ENTRY_ANSWERS) {
            entry.lastUse = ++cacheUses;
            return entry.allowed;
        }
        DropEntry(entry);
    }
    // Opened before the lookup: while it is held, the ID cannot pass to
    // another process, so the name found is that of the process it holds.
    // A process that cannot be opened is looked up every time.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    BOOL known = FALSE;
    LONG foundGeneration = 0;
    BOOL allowed = LookUpProcess(processId, &known, &foundGeneration);
    if (process == NULL) return allowed;
    if (!known) {
        CloseHandle(process);
        return allowed;
    }
    ExclusionCacheEntry& entry =
        cacheEntries[ExclusionSlotFor(cacheEntries, EXCLUSION_CACHE_SLOTS)];
    DropEntry(entry);
    entry.processId = processId;
    entry.process = process;
    entry.generation = foundGeneration;
    entry.allowed = allowed;
    entry.lastUse = ++cacheUses;
    return allowed;
}

BOOL IsProcessAllowed(DWORD processId) {
    LONG generation;
    if (ListIsEmpty(&generation) || processId == 0) return TRUE;
    if (InterlockedExchange(&cacheTaken, 1) != 0) {
        BOOL known;
        return LookUpProcess(processId, &known, &generation);
    }
    BOOL allowed = CachedAnswer(processId, generation);
    InterlockedExchange(&cacheTaken, 0);
    return allowed;
}

static DWORD ProcessOf(HWND window) {
    DWORD processId = 0;
    if (window != NULL) GetWindowThreadProcessId(window, &processId);
    return processId;
}

BOOL IsPointAllowed(LONG x, LONG y) {
    LONG generation;
    if (ListIsEmpty(&generation)) return TRUE;
    POINT point = {x, y};
    // No window or no process under the point: nothing to exclude.
    return IsProcessAllowed(ProcessOf(WindowFromPoint(point)));
}

// Lets go of the answers that no longer hold, and of the processes they
// keep open.  Only the cache's owner calls it.
static void SweepCache(LONG generation) {
    for (ExclusionCacheEntry& entry : cacheEntries) {
        if (entry.processId == 0) continue;
        if (JudgeExclusionEntry(entry, entry.processId, StillRunning(entry.process),
                                generation) == ENTRY_STALE)
            DropEntry(entry);
    }
}

void WarmExclusionCache() {
    if (InterlockedExchange(&cacheTaken, 1) != 0) return;
    LONG generation;
    BOOL empty = ListIsEmpty(&generation);
    SweepCache(generation);
    if (!empty) {
        POINT cursor;
        if (GetCursorPos(&cursor)) CachedAnswer(ProcessOf(WindowFromPoint(cursor)), generation);
        CachedAnswer(ProcessOf(GetForegroundWindow()), generation);
    }
    InterlockedExchange(&cacheTaken, 0);
}

// Runs inside the INI writer's lock right after an addition, so that two
// additions at once replace the list in the order they wrote the file.
static void ReloadExclusionList(const WCHAR* iniPath) {
    ExclusionList reread;
    reread.length = static_cast<INT>(
        GetPrivateProfileSectionW(exclusionSection, reread.text, EXCLUSION_CAPACITY, iniPath));
    ReplaceExclusionList(reread.text, reread.length);
}

void AddExclusionTo(const WCHAR* iniPath, HWND window) {
    WCHAR name[MAX_PATH];
    if (!GetWindowExeName(window, name)) return;
    // Decided by the writer on the text it rewrites: the name is added
    // unless the section lists it already, so lines added by hand since the
    // last load stay, and an edit made at the same moment (a tray switch)
    // is never undone.  The profile writer is no way out when the file
    // cannot be rewritten: that of some platforms (Wine's) drops section
    // lines that have no "=", and with them every entry listed before.
    IniEdit edit = {exclusionSection, NULL, name};
    // The reader reports a section that fills its buffer as the buffer
    // size less 2, which cannot be told from a cut one: stay below that.
    edit.sectionLimit = EXCLUSION_CAPACITY - 3;
    EditIniFile(iniPath, &edit, 1, ReloadExclusionList);
}

void AddExclusion(HWND window) {
    WCHAR path[MAX_PATH];
    if (IniPath(path)) AddExclusionTo(path, window);
}
