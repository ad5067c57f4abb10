// What a recognised gesture does: the action bound to its arrow text in
// section "鼠标手势" of the INI file, carried out on a thread of its own so
// that the mouse hook never waits for it.
#pragma once

#include <windows.h>

#include "gesture/action_table.h"
#include "gesture/binding_lookup_logic.h"

enum {
    LAUNCH_POLL_MS = 50,
    LAUNCH_WAIT_MS = 10000,
};

// The ordinary-window test from what it looks at: visible, and neither the
// desktop ("Program Manager") nor a tooltip, the taskbar or a desktop
// worker window.
BOOL IsOrdinaryWindowInfo(LONG style, const WCHAR* title, const WCHAR* className);
BOOL IsOrdinaryWindow(HWND window);

enum {
    // Section names read from the INI file, each with its NUL, and the NUL
    // that ends the list.
    SECTION_NAMES_CAPACITY = 8192,
};

// The binding of a gesture for one program, as the INI file holds it.
struct FoundBinding {
    BindingSource source;
    // The section that answered, or the program's section that turned the
    // gesture off; empty when none did.
    WCHAR section[PROGRAM_SECTION_CAPACITY];
    // The value to run.  One unit larger than a command line may be, so
    // that a longer one shows as such rather than arriving cut short.
    WCHAR value[COMMAND_LINE_CAPACITY + 1];
};

// Reads the binding of `arrows` from `iniPath` for the program whose
// executable is `exeName` (empty: none known): the program's section
// first, then "鼠标手势".
void LookUpBinding(const WCHAR* arrows, const WCHAR* exeName, const WCHAR* iniPath,
                   FoundBinding* found);

// The name of what `arrows` run for the program `exeName`, for the trail's
// hint: the action's name for a number, the chord as it reads for a key
// chord (an app key by its name), the program of a command line.  Empty
// when they run nothing there.
enum { BINDING_NAME_CAPACITY = 128 };
void NameBinding(const WCHAR* arrows, const WCHAR* exeName, const WCHAR* iniPath,
                 WCHAR (&name)[BINDING_NAME_CAPACITY]);

// Reads the binding of `text` for the program of `target` from `iniPath`
// and carries it out on `target` (climbed to its top-level window first):
// a key chord ("按键:...") is typed or handed over, a number runs that
// action of the table, anything else is a command line.
void PerformGestureAction(const WCHAR* text, HWND target, const WCHAR* iniPath);

// Starts a command line as the launch action does.  Returns the new
// process's ID, or 0 when nothing was started: an empty line, one that
// names no program, or one longer than COMMAND_LINE_CAPACITY - 1 units
// (a line cut short could start something else).
DWORD LaunchCommandLine(const WCHAR* commandLine);

// Hands the action of a gesture to a new GestureActionThread, with a copy
// of what it needs as it stood at the release: the arrows `text`, the
// window under the press, the release point and gestureAtEnd.  Called by
// the hook: never allocates or waits, since the copies live in a small
// fixed pool and the thread is started by the thread starter; a gesture
// that finds every slot taken, or the starter's queue full, is dropped.
void StartGestureAction(const WCHAR* text, HWND pressTarget, POINT releasePoint);

unsigned __stdcall GestureActionThread(void* slot);
unsigned __stdcall LaunchRaiseThread(void* processId);
BOOL CALLBACK CloseClassProc(HWND window, LPARAM className);
BOOL CALLBACK RaiseProcessProc(HWND window, LPARAM launch);
