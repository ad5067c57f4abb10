// What a recognised gesture does: the action bound to its arrow text in
// section "鼠标手势" of the INI file, carried out on a thread of its own so
// that the mouse hook never waits for it.
#pragma once

#include <windows.h>

enum GestureAction {
    ACTION_LAUNCH = 0,       // the value is a command line
    ACTION_TOPMOST_ON = 1,
    ACTION_TOPMOST_OFF = 2,
    ACTION_MINIMIZE = 3,
    ACTION_MAXIMIZE = 4,
    ACTION_RESTORE = 5,
    ACTION_CLOSE = 6,
    ACTION_CLOSE_CLASS = 7,  // every visible top-level window of the class
    ACTION_SCREEN_SAVER = 8,
    ACTION_MONITOR_OFF = 9,
    ACTION_QUIT = 10,        // ends this program
    ACTION_EXCLUDE = 11,     // adds the target's program to the exclusion list
};

enum {
    COMMAND_LINE_CAPACITY = 255,  // 254 units and the NUL
    LAUNCH_POLL_MS = 50,
    LAUNCH_WAIT_MS = 10000,
};

// Actions 1 to 7 act on the target window and need an ordinary one.
BOOL ActionNeedsOrdinaryTarget(INT action);

// The ordinary-window test from what it looks at: visible, and neither the
// desktop ("Program Manager") nor a tooltip, the taskbar or a desktop
// worker window.
BOOL IsOrdinaryWindowInfo(LONG style, const WCHAR* title, const WCHAR* className);
BOOL IsOrdinaryWindow(HWND window);

// Reads the binding of `text` from `iniPath` and carries it out on
// `target` (climbed to its top-level window first).
void PerformGestureAction(const WCHAR* text, HWND target, const WCHAR* iniPath);

// Starts a command line as the launch action does.  Returns the new
// process's ID, or 0 when nothing was started: an empty line, one that
// names no program, or one longer than COMMAND_LINE_CAPACITY - 1 units
// (a line cut short could start something else).
DWORD LaunchCommandLine(const WCHAR* commandLine);

// Hands a copy of `text` to a new GestureActionThread.  Never allocates or
// waits: the copies live in a small fixed pool, and a gesture that finds
// every slot taken is dropped.
void StartGestureAction(const WCHAR* text);

unsigned __stdcall GestureActionThread(void* text);
unsigned __stdcall LaunchRaiseThread(void* processId);
BOOL CALLBACK CloseClassProc(HWND window, LPARAM className);
BOOL CALLBACK RaiseProcessProc(HWND window, LPARAM launch);
