/*
 * Each HookWatchTick compares the pointer and the hook's call count with the sample kept in
 * hookWatch; pointer movement with no calls, repeated often enough, reinstalls the hook, and
 * SuspectHook lowers that bar.
 */
#include "input/hook_watch.h"

#include "input/mouse_hook.h"

HookWatch hookWatch;

BOOL HookCheckSaysReinstall(HookWatch& watch, DWORD events, POINT cursor, DWORD now) {
    BOOL moved = cursor.x != watch.cursorAtCheck.x || cursor.y != watch.cursorAtCheck.y;
    BOOL silent = events == watch.eventsAtCheck;
    watch.cursorAtCheck = cursor;
    watch.eventsAtCheck = events;
    if (!silent) {
        // Calls came: the hook is alive, whatever happened before.
        watch.silentChecks = 0;
        watch.suspect = FALSE;
        return FALSE;
    }
    if (!moved) return FALSE;  // nothing happened that the hook should have seen
    ++watch.silentChecks;
    // Normally the second silent check in a row with the pointer moved triggers a reinstall; after
    // SuspectHook the first one does.
    if (watch.silentChecks < (watch.suspect ? 1 : HOOK_SILENT_CHECKS)) return FALSE;
    // Unsigned subtraction keeps the gap right across the tick-count wrap.
    if (watch.reinstalled && now - watch.lastReinstallTick < HOOK_REINSTALL_GAP_MS) return FALSE;
    watch.silentChecks = 0;
    watch.suspect = FALSE;
    watch.reinstalled = TRUE;
    watch.lastReinstallTick = now;
    ++watch.reinstalls;
    return TRUE;
}

void SuspectHook(HookWatch& watch) { watch.suspect = TRUE; }

void HookWatchTick() {
    POINT cursor;
    if (!GetCursorPos(&cursor)) return;
    if (HookCheckSaysReinstall(hookWatch, mouseHookEvents, cursor, GetTickCount()) &&
        mouseHook != NULL)
        ReinstallMouseHook();
}
