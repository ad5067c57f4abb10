// The exclusion list's decisions, free of windows and processes: whether a
// list names an executable, and whether a remembered answer for a process
// still holds.
#pragma once

#include <windows.h>

// Longest entry compared; a longer line can name no executable and never
// matches.
enum { EXCLUSION_ENTRY_MAX = 255 };

// TRUE when an entry of the list equals `exeName` (A to Z folded).  An entry
// is a string whose NUL lies within the first `length` code units.
BOOL ExclusionListNames(const WCHAR* text, INT length, const WCHAR* exeName);

// Answers remembered per process, so that a press over a program already
// seen costs no process lookup.  A handful covers the windows a hand moves
// between; the least recently used answer makes room for a new one.
enum { EXCLUSION_CACHE_SLOTS = 8 };

struct ExclusionCacheEntry {
    DWORD processId;  // 0: a free slot
    HANDLE process;   // held open (SYNCHRONIZE) so that the ID is not reused
    LONG generation;  // of the list the answer was found against
    BOOL allowed;
    DWORD lastUse;    // the cache's use count when it last answered
};

enum ExclusionEntryVerdict {
    ENTRY_OTHER_PROCESS,  // the entry is about another process
    ENTRY_ANSWERS,        // its answer holds
    ENTRY_STALE,          // its process ended or the list changed: drop it
};

// Whether `entry` answers for `processId` now.  `processSame`: the process
// the entry holds is still running, so the ID still names it (a process
// that reuses the ID must not inherit the answer); `generation`: that of
// the list in use.
ExclusionEntryVerdict JudgeExclusionEntry(const ExclusionCacheEntry& entry, DWORD processId,
                                          BOOL processSame, LONG generation);

// The slot of `processId`'s entry, or -1.
INT FindExclusionEntry(const ExclusionCacheEntry* entries, INT count, DWORD processId);

// The slot a new answer goes to: a free one, else the least recently used.
INT ExclusionSlotFor(const ExclusionCacheEntry* entries, INT count);
