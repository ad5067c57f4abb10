// The low-level mouse hook: sees every mouse event of the desktop on the
// main thread and decides at once whether it is swallowed or passed on.
#pragma once

#include <windows.h>

#include "input/hook_filters.h"

extern HookState hookState;  // main thread only
extern HHOOK mouseHook;      // written by the install on the main thread, read by the hook
// Calls of the hook so far (wraps): the hook watch's proof of life.  Main
// thread only.
extern DWORD mouseHookEvents;

LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);

// Sends the held releases whose time has come (see HeldRelease) and sets
// the timer for the next.  The hook's own timer calls it on the main
// thread; tests call it directly.
void DeliverDueReleases();

// Installs the mouse hook of `instance`; on a later call installs a new one
// first and then removes the old one, so no event goes unseen in between.
BOOL InstallMouseHook(HINSTANCE instance);

// Installs the hook anew with the instance of the last install.
BOOL ReinstallMouseHook();
