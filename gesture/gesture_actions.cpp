#include "gesture/gesture_actions.h"

#include <process.h>
#include <string.h>

#include "config/exclusion.h"
#include "config/settings.h"
#include "gesture/binding_logic.h"
#include "gesture/gesture_logic.h"
#include "gesture/gesture_tracker.h"
#include "platform/debug_print.h"
#include "platform/text_compare.h"
#include "platform/thread_start.h"
#include "platform/window_ops.h"
#include "res/version.h"

// Names are read at most this long (254 characters and the NUL).
enum { NAME_CAPACITY = 255 };

BOOL ActionNeedsOrdinaryTarget(INT action) {
    return action >= ACTION_TOPMOST_ON && action <= ACTION_CLOSE_CLASS;
}

BOOL IsOrdinaryWindowInfo(LONG style, const WCHAR* title, const WCHAR* className) {
    if (!(style & WS_VISIBLE)) return FALSE;
    if (EqualsIgnoringAsciiCase(title, L"Program Manager")) return FALSE;
    static const WCHAR* const shellClasses[] = {L"tooltips_class32", L"Shell_TrayWnd", L"WorkerW"};
    for (const WCHAR* shellClass : shellClasses) {
        if (EqualsIgnoringAsciiCase(className, shellClass)) return FALSE;
    }
    return TRUE;
}

static void ReadClassName(HWND window, WCHAR (&name)[NAME_CAPACITY]) {
    name[0] = L'\0';
    GetClassNameW(window, name, NAME_CAPACITY);
}

BOOL IsOrdinaryWindow(HWND window) {
    // Where no shell window covers the desktop (Wine's virtual desktop, a
    // session without Explorer), the point finds the desktop window itself,
    // and closing that ends the session.
    if (window == NULL || window == GetDesktopWindow()) return FALSE;
    WCHAR title[NAME_CAPACITY] = L"", className[NAME_CAPACITY];
    GetWindowTextW(window, title, NAME_CAPACITY);
    ReadClassName(window, className);
    return IsOrdinaryWindowInfo(GetWindowLongW(window, GWL_STYLE), title, className);
}

BOOL CALLBACK CloseClassProc(HWND window, LPARAM className) {
    if (GetParent(window) != NULL || !IsWindowVisible(window)) return TRUE;
    WCHAR name[NAME_CAPACITY];
    ReadClassName(window, name);
    // Case-sensitive on purpose: only windows of exactly this class.
    if (lstrcmpW(name, reinterpret_cast<const WCHAR*>(className)) == 0)
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return TRUE;
}

// One run of LaunchRaiseThread: the process it waits for and whether a
// window of it has been raised.
struct LaunchWait {
    DWORD processId;
    BOOL found;
};

BOOL CALLBACK RaiseProcessProc(HWND window, LPARAM launch) {
    LaunchWait* wait = reinterpret_cast<LaunchWait*>(launch);
    if (GetParent(window) != NULL || !IsWindowVisible(window)) return TRUE;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == wait->processId) {
        // Without SWP_NOACTIVATE: the new window also becomes active.
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        wait->found = TRUE;
    }
    return TRUE;
}

unsigned __stdcall LaunchRaiseThread(void* processId) {
    LaunchWait wait = {static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(processId)), FALSE};
    DWORD start = GetTickCount();
    for (;;) {
        Sleep(LAUNCH_POLL_MS);
        EnumWindows(RaiseProcessProc, reinterpret_cast<LPARAM>(&wait));
        if (GetTickCount() - start > LAUNCH_WAIT_MS || wait.found) break;
    }
    return 0;
}

DWORD LaunchCommandLine(const WCHAR* commandLine) {
    INT length = lstrlenW(commandLine);
    if (length == 0 || length >= COMMAND_LINE_CAPACITY) return 0;
    // CreateProcessW may write into the command line.
    WCHAR buffer[COMMAND_LINE_CAPACITY];
    lstrcpyW(buffer, commandLine);
    STARTUPINFOW startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(NULL, buffer, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return process.dwProcessId;
}

// The command line bound to `text`.  Read into a buffer one unit larger
// than a command line may be, so that a longer one shows as such rather
// than arriving cut short.
static void ReadCommandLine(const WCHAR* text, const WCHAR* iniPath,
                            WCHAR (&commandLine)[COMMAND_LINE_CAPACITY + 1]) {
    GetPrivateProfileStringW(gestureSection, text, L"", commandLine, COMMAND_LINE_CAPACITY + 1,
                             iniPath);
}

static void Launch(const WCHAR* text, HWND target, const WCHAR* iniPath) {
    WCHAR commandLine[COMMAND_LINE_CAPACITY + 1];
    ReadCommandLine(text, iniPath, commandLine);
    if (commandLine[0] == L'\0') {
        DebugPrintGesture(text, target, "no binding", 0);
        return;
    }
    DWORD processId = LaunchCommandLine(commandLine);
    if (processId == 0) {
        DebugPrintGesture(text, target, "command line started nothing", 0);
        return;
    }
    DebugPrintGesture(text, target, "launched process %d", static_cast<LONG>(processId));
    StartWorkerThread(LaunchRaiseThread, reinterpret_cast<void*>(static_cast<ULONG_PTR>(processId)));
}

static void PostSystemCommand(HWND window, WPARAM command, LPARAM lParam) {
    PostMessageW(window, WM_SYSCOMMAND, command, lParam);
}

void PerformGestureAction(const WCHAR* text, HWND target, const WCHAR* iniPath) {
    if (target != NULL) target = TopLevelWindow(target);
    BOOL ordinary = IsOrdinaryWindow(target);
    INT action = static_cast<INT>(GetPrivateProfileIntW(gestureSection, text, 0, iniPath));
    if (ActionNeedsOrdinaryTarget(action) && !ordinary) {
        DebugPrintGesture(text, target, "action %d needs an ordinary window", action);
        return;
    }
    if (action == ACTION_LAUNCH) {
        Launch(text, target, iniPath);
        return;
    }
    if (ActionNameId(action) == 0) {
        DebugPrintGesture(text, target, "value %d is no action", action);
        return;
    }
    DebugPrintGesture(text, target, "ran action %d", action);
    switch (action) {
    case ACTION_TOPMOST_ON: SetZOrderOnly(target, HWND_TOPMOST); break;
    case ACTION_TOPMOST_OFF: SetZOrderOnly(target, HWND_NOTOPMOST); break;
    case ACTION_MINIMIZE: PostSystemCommand(target, SC_MINIMIZE, 0); break;
    case ACTION_MAXIMIZE: PostSystemCommand(target, SC_MAXIMIZE, 0); break;
    case ACTION_RESTORE: PostSystemCommand(target, SC_RESTORE, 0); break;
    case ACTION_CLOSE: PostSystemCommand(target, SC_CLOSE, 0); break;
    case ACTION_CLOSE_CLASS: {
        WCHAR className[NAME_CAPACITY];
        ReadClassName(target, className);
        EnumWindows(CloseClassProc, reinterpret_cast<LPARAM>(className));
        break;
    }
    case ACTION_SCREEN_SAVER: PostSystemCommand(HWND_BROADCAST, SC_SCREENSAVE, 0); break;
    case ACTION_MONITOR_OFF: PostSystemCommand(HWND_BROADCAST, SC_MONITORPOWER, 2); break;
    case ACTION_QUIT: {
        HWND running = FindWindowW(L"" PW_CAPTION_TEXT, L"" PW_CAPTION_TEXT);
        if (running != NULL) PostMessageW(running, WM_CLOSE, 0, 0);
        break;
    }
    case ACTION_EXCLUDE: AddExclusionTo(iniPath, target); break;
    }
}

// Copies of arrow texts handed to action threads.  A slot is taken by the
// hook with one interlocked exchange and given back by its thread.
enum { ACTION_SLOTS = 16 };
struct ActionSlot {
    volatile LONG taken;
    WCHAR text[GESTURE_TEXT_CAPACITY];
};
static ActionSlot actionSlots[ACTION_SLOTS];

void StartGestureAction(const WCHAR* text) {
    for (ActionSlot& slot : actionSlots) {
        if (InterlockedExchange(&slot.taken, 1) != 0) continue;
        lstrcpynW(slot.text, text, GESTURE_TEXT_CAPACITY);
        if (!StartWorkerThread(GestureActionThread, &slot)) InterlockedExchange(&slot.taken, 0);
        return;
    }
}

// The window the action hits: where the gesture ended when the user asked
// for that (and nothing at all over an excluded program), else where it
// began.
static BOOL ChooseTarget(HWND* target) {
    if (!settings.gestureAtEnd) {
        *target = gestureTarget;
        return TRUE;
    }
    Sleep(50);
    POINT cursor;
    if (!GetCursorPos(&cursor)) return FALSE;
    *target = WindowFromPoint(cursor);
    return IsPointAllowed(cursor.x, cursor.y);
}

unsigned __stdcall GestureActionThread(void* slotArgument) {
    ActionSlot* slot = static_cast<ActionSlot*>(slotArgument);
    WCHAR text[GESTURE_TEXT_CAPACITY];
    lstrcpynW(text, slot->text, GESTURE_TEXT_CAPACITY);
    InterlockedExchange(&slot->taken, 0);

    HWND target = NULL;
    WCHAR iniPath[MAX_PATH];
    if (!ChooseTarget(&target))
        DebugPrintGesture(text, target, "excluded program", 0);
    else if (IniPath(iniPath))
        PerformGestureAction(text, target, iniPath);
    return 0;
}
