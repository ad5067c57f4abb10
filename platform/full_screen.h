// The full-screen state of the desktop, kept up to date off the hook's
// path: on every change of the window in front (a WinEvent hook, out of
// context, so its callback runs on the thread that set it), on display
// changes and on the main window's slow timer, which sees a cursor clip or
// a window grown to full screen without a change of front.
#pragma once

#include <windows.h>

#include "platform/full_screen_logic.h"

// Main thread only: written by RefreshFullScreen, read by the mouse hook,
// both on the main thread.
extern FullScreenVerdict fullScreen;

// TRUE when `pt` lies on the monitor of a full-screen program in front.
inline BOOL FullScreenAt(POINT pt) {
    return fullScreen.fullScreen && pt.x >= fullScreen.area.left &&
           pt.x < fullScreen.area.right && pt.y >= fullScreen.area.top &&
           pt.y < fullScreen.area.bottom;
}

// Reads the desktop and decides again.  Main thread.
void RefreshFullScreen();

// Starts and stops the WinEvent hook on foreground changes.  Main thread.
void WatchFullScreen();
void StopWatchingFullScreen();

// What the system reports now (SHQueryUserNotificationState, looked up at
// run time: Vista and later); NOTIFICATION_STATE_UNKNOWN without it.  Any
// thread.
INT UserNotificationState();
