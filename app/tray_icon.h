// The tray icon: its record, adding and removing it, its image, and adding
// it again when the shell refused it.  Main thread only, like the record.
#pragma once

#include <windows.h>
#include <shellapi.h>

// The tray record with the balloon-icon member of later shells, so that its
// size is the one those shells expect; older shells read the prefix they know.
struct TrayIconData {
    NOTIFYICONDATAW data;
    HICON balloonIcon;
};

extern TrayIconData trayIcon;  // main thread only

// Adds the icon of `window` (identifier 101, callback WM_TRAYCALLBACK, the
// caption as its tip).  When the icon is already there the add fails and
// that icon stays; a refusal is retried (RetryTrayIconLater).
void AddTrayIcon(HWND window);

// Deletes the icon of `window` (identifier 101) from the notification area;
// deleting an icon that is not there does nothing.
void RemoveTrayIcon(HWND window);

// TRUE when the shell holds the icon that trayIcon describes.
BOOL TrayIconExists();

// Called after NIM_ADD of the filled trayIcon failed.  At logon the shell
// may not be ready yet, or its answer may time out: unless the icon is
// there after all, the add is tried again every 2 seconds for up to a
// minute, while showIcon stays set.
void RetryTrayIconLater(HWND window);

// The tray icon's image at the small-icon size of the screen's scale (16 px
// at 96 dpi, 32 at 192), loaded once and kept until the scale changes.
HICON TrayIconImage();

// After a change of the displays: loads the image for the new scale and
// hands it to the shell if the icon is shown.
void RefreshTrayIcon();

// Shows `text` under `title` in a warning balloon of `window`'s icon.
// FALSE when the shell holds no such icon.  The text is cut to the
// balloon's room, TRAY_BALLOON_TEXT_CAPACITY units with the NUL.
enum { TRAY_BALLOON_TEXT_CAPACITY = 256 };
BOOL ShowTrayBalloon(HWND window, const WCHAR* title, const WCHAR* text);
