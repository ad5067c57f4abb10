// The hidden main window, its window procedure, and the application of the
// settings.
#pragma once

#include <windows.h>

#include "app/caption.h"

extern HWND mainWindow;  // set once by CreateMainWindow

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
