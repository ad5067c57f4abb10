// Editing the INI file in the system's Notepad on a worker thread, and
// applying whatever the user saved.
#pragma once

#include <windows.h>

// What a watch of the INI file's folder needs.  Owned by one
// configuration-edit thread.
struct ConfigWatch {
    const WCHAR* path;   // the INI file
    HWND window;         // the main window, handed to ApplySettings
    HANDLE change;       // change notification on the folder, or INVALID_HANDLE_VALUE
    DWORD fingerprint;   // of the content last seen
    BOOL fingerprinted;  // FALSE while the file could not be read
};

enum : DWORD { EDITOR_NOT_STARTED = 0xFFFFFFFF };

// Starts a ConfigEditThread for the main window; it is never joined.
void StartConfigEdit(HWND window);

// Thread procedure; its argument is the main window's handle.  Opens the
// INI file in Notepad and applies the settings whenever the file is saved
// and once more when Notepad ends (also when it could not be started).  A
// Notepad that ends within 2 seconds handed the file to a window of
// another process: the file is then watched for 30 more minutes.
unsigned __stdcall ConfigEditThread(void* mainWindow);

// Starts the system's Notepad (by its full path, so no notepad.exe in the
// program's folder or the current folder runs instead) on `watch.path`,
// applies the settings whenever the file's content changes, and returns
// when Notepad has ended: how many milliseconds it ran, or
// EDITOR_NOT_STARTED at once when it could not be started.
DWORD RunEditorAndWait(ConfigWatch& watch);

// Watching the folder of `path`; the content at the start is the one
// later changes are told from.
void BeginConfigWatch(ConfigWatch& watch, const WCHAR* path, HWND window);
void EndConfigWatch(ConfigWatch& watch);

// Applies the settings after each settled change of the file's content,
// until `process` ends (NULL: none to wait for) or `limit` ms pass
// (INFINITE: no limit).  Returns at once when there is nothing to watch.
void WatchConfigFile(ConfigWatch& watch, HANDLE process, DWORD limit);
