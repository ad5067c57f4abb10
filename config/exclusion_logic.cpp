#include "config/exclusion_logic.h"

#include "platform/text_compare.h"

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

ExclusionEntryVerdict JudgeExclusionEntry(const ExclusionCacheEntry& entry, DWORD processId,
                                          BOOL processSame, LONG generation) {
    if (entry.processId == 0 || entry.processId != processId) return ENTRY_OTHER_PROCESS;
    if (!processSame || entry.generation != generation) return ENTRY_STALE;
    return ENTRY_ANSWERS;
}

INT FindExclusionEntry(const ExclusionCacheEntry* entries, INT count, DWORD processId) {
    if (processId == 0) return -1;
    for (INT i = 0; i < count; ++i) {
        if (entries[i].processId == processId) return i;
    }
    return -1;
}

INT ExclusionSlotFor(const ExclusionCacheEntry* entries, INT count) {
    INT oldest = 0;
    for (INT i = 0; i < count; ++i) {
        if (entries[i].processId == 0) return i;
        // Compared as a distance back from the newest use, so that the
        // count wrapping around does not make the newest look oldest.
        if (static_cast<LONG>(entries[i].lastUse - entries[oldest].lastUse) < 0) oldest = i;
    }
    return oldest;
}
