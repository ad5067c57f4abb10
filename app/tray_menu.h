// The tray icon's popup menu and the commands it sends to the main window.
// Everything here runs on the main thread.
#pragma once

#include <windows.h>

#include "config/settings.h"
#include "input/hook_filters.h"

// The menu as it stands for `record`: on top a greyed line of what the
// filters caught (`counts`), then every item of trayMenuRows with its tick
// and disabled state, "开机启动" ticked when `autostartEnabled` is set.
// DestroyMenu on the result destroys its submenus with it.
HMENU CreateTrayMenu(const Settings& record, BOOL autostartEnabled, const FilterCounts& counts);

// The tray icon's callback message: a release of the left or the right
// button over the icon opens the menu; everything else is ignored.
void OnTrayCallback(HWND window, LPARAM mouseMessage);

// Builds the menu for the current settings, shows it at the cursor and
// destroys it when it closes; the choice arrives later as WM_COMMAND.
void ShowTrayMenu(HWND window);

// WM_COMMAND from the menu (`command` is the whole wParam): flips a switch
// and saves the switches, or runs exit, help, autostart or the editing of
// the configuration file, which save nothing.  An unknown value only saves.
void OnTrayCommand(HWND window, WPARAM command);

// The about box: what the program does and how it is used, where gestures
// are bound and how to quit; it points to README.txt only when one lies
// beside the program as the box opens.
void ShowAboutBox(HWND owner);

// The about box's text: the one that points to README.txt when
// `readmeBeside`, else the same without that line.
UINT HelpTextId(BOOL readmeBeside);
