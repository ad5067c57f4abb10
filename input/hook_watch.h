// Keeps the mouse hook alive.  Windows 7 and later remove a low-level hook
// without notice once its procedure overruns the system's time-out (after
// sleep, under heavy load); the handle stays valid-looking and the program
// silently stops seeing the mouse.  A low-rate check notices that the
// pointer moved while the hook saw nothing, and installs a new hook.
#pragma once

#include <windows.h>

enum {
    HOOK_WATCH_PERIOD_MS = 1000,
    // Silent checks in a row, each with the pointer moved, that mean the
    // hook is gone.  One is not enough: a program may move the pointer with
    // SetCursorPos, which no hook sees.
    HOOK_SILENT_CHECKS = 2,
    // Fewest milliseconds between two reinstalls, so that a pointer moved
    // by some program all the time never makes the hook churn.
    HOOK_REINSTALL_GAP_MS = 10000,
};

// What the watch knows between checks.  Main thread only.
struct HookWatch {
    DWORD eventsAtCheck;     // mouseHookEvents at the last check
    POINT cursorAtCheck;     // the pointer at the last check
    INT silentChecks;        // checks in a row that saw movement and no call
    BOOL suspect;            // after resume or unlock: one such check is enough
    BOOL reinstalled;        // a reinstall has happened
    DWORD lastReinstallTick;
    DWORD reinstalls;        // how many, for the figures
};

extern HookWatch hookWatch;

// The decision of one check, with `events` the hook's calls so far: TRUE
// when the hook should be installed anew.  Updates the counters in `watch`
// for the next check.
BOOL HookCheckSaysReinstall(HookWatch& watch, DWORD events, POINT cursor, DWORD now);

// Makes the next check alone enough to reinstall (resume from sleep,
// session unlocked or reconnected, where a hook is often found dropped).
void SuspectHook(HookWatch& watch);

// One timer tick: checks and reinstalls when needed.
void HookWatchTick();
