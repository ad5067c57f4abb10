// The rules of editing the configuration file, apart from processes and
// files: the editor's command line, when its end means the edit is over,
// and how long the file is watched.
#pragma once

#include <windows.h>

enum {
    // "notepad.exe \"" (13 units), a path of up to 259 units, "\"" and NUL.
    EDITOR_COMMAND_CAPACITY = 13 + (MAX_PATH - 1) + 2,
    EDITOR_HANDOFF_MS = 2000,                   // an editor gone this soon handed the file on
    EDIT_WATCH_AFTER_HANDOFF_MS = 30 * 60 * 1000,
    EDIT_SETTLE_MS = 300,                       // quiet time before a changed file is read
    EDIT_SETTLE_LIMIT_MS = 5000,                // a file written without pause is read then
};

// The command line "notepad.exe \"PATH\"".  FALSE when the path is longer
// than 259 units: it would not fit, and a cut path names another file.
BOOL FormatEditorCommand(const WCHAR* path, WCHAR (&commandLine)[EDITOR_COMMAND_CAPACITY]);

// The full name of Notepad in the folder `systemFolder` (as the system
// reports it); FALSE when it does not fit MAX_PATH.
BOOL FormatEditorPath(const WCHAR* systemFolder, WCHAR (&editorPath)[MAX_PATH]);

// TRUE when an editor that ended `lifetime` ms after its start handed the
// file to another process (as the tabbed Notepad hands it to its running
// window) instead of editing it itself.
BOOL EditorHandedOff(DWORD lifetime);

// Milliseconds left of a watch of `limit` ms (INFINITE: no limit) that
// began at tick `start`, at tick `now`; 0 when it is over.
DWORD WatchTimeLeft(DWORD start, DWORD now, DWORD limit);

// FNV-1a over bytes, continued from `hash` (start with FINGERPRINT_START):
// tells a change of the file's content from a rewrite of the same bytes.
enum : DWORD { FINGERPRINT_START = 2166136261u };
DWORD ContinueFingerprint(DWORD hash, const BYTE* data, DWORD size);
