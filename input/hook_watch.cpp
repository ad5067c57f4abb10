#include "input/hook_watch.h"

#include "input/mouse_hook.h"

HookWatch hookWatch;

BOOL HookCheckSaysReinstall(HookWatch& watch, POINT cursor, DWORD now) {
    BOOL moved = cursor.x != watch.cursorAtCheck.x || cursor.y != watch.cursorAtCheck.y;
    BOOL silent = watch.events == watch.eventsAtCheck;
    watch.cursorAtCheck = cursor;
    watch.eventsAtCheck = watch.events;
    if (!silent) {
        // Calls came: the hook is alive, whatever happened before.
        watch.silentChecks = 0;
        watch.suspect = FALSE;
        return FALSE;
    }
    if (!moved) return FALSE;  // nothing happened that the hook should have seen
    ++watch.silentChecks;
    if (watch.silentChecks < (watch.suspect ? 1 : HOOK_SILENT_CHECKS)) return FALSE;
    if (watch.reinstalled && now - watch.lastReinstallTick < HOOK_REINSTALL_GAP_MS) return FALSE;
    watch.silentChecks = 0;
    watch.suspect = FALSE;
    watch.reinstalled = TRUE;
    watch.lastReinstallTick = now;
    ++watch.reinstalls;
    return TRUE;
}

void SuspectHook(HookWatch& watch) { watch.suspect = TRUE; }

static HINSTANCE hookInstance;

BOOL InstallMouseHook(HINSTANCE instance) {
    hookInstance = instance;
    HHOOK fresh = SetWindowsHookExW(WH_MOUSE_LL, MouseHookProc, instance, 0);
    if (fresh == NULL) return FALSE;
    HHOOK old = mouseHook;
    mouseHook = fresh;
    if (old != NULL) UnhookWindowsHookEx(old);
    return TRUE;
}

void HookWatchTick() {
    POINT cursor;
    if (!GetCursorPos(&cursor)) return;
    if (HookCheckSaysReinstall(hookWatch, cursor, GetTickCount()) && mouseHook != NULL)
        InstallMouseHook(hookInstance);
}
