// The hidden main window, its window procedure, and the application of the
// settings.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include "config/caption.h"


// The tray record with the balloon-icon member of later shells, so that its
// size is the one those shells expect; older shells read the prefix they know.
struct TrayIconData {
    NOTIFYICONDATAW data;
    HICON balloonIcon;
};

extern HWND mainWindow;        // set once by CreateMainWindow
extern TrayIconData trayIcon;  // main thread only

void RegisterMainClass(HINSTANCE instance);
BOOL CreateMainWindow(HINSTANCE instance);

// Loads the settings, writes the switches back and brings the volume-watch
// timer, the debug console and the tray icon into line with them.  Runs on
// the thread that owns `window`; a call from any other thread is posted to
// it, so readers of the settings on that thread never see a partial reload.
void ApplySettings(HWND window);

// Arms the hook watch on the main window: a check every second, and a
// closer look after resume and session changes.
void WatchMouseHook(HWND window);

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
