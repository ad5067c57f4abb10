#include "platform/full_screen.h"

FullScreenVerdict fullScreen;
static HWINEVENTHOOK foregroundHook;

INT UserNotificationState() {
    // shell32 is imported already; only this one function is newer than XP.
    // Looked up at each call (once a second at most): a function-local
    // static would bring in the C++ run time's guard and its baggage.
    typedef HRESULT(WINAPI * QueryProc)(INT*);
    QueryProc query = reinterpret_cast<QueryProc>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"shell32.dll"), "SHQueryUserNotificationState")));
    INT state = NOTIFICATION_STATE_UNKNOWN;
    if (query == NULL || FAILED(query(&state))) return NOTIFICATION_STATE_UNKNOWN;
    return state;
}

static BOOL IsShellWindow(HWND window) {
    if (window == GetDesktopWindow() || window == GetShellWindow()) return TRUE;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == GetCurrentProcessId()) return TRUE;
    WCHAR className[16];
    if (GetClassNameW(window, className, ARRAYSIZE(className)) == 0) return FALSE;
    return lstrcmpW(className, L"Progman") == 0 || lstrcmpW(className, L"WorkerW") == 0;
}

static RECT MonitorRect(HMONITOR monitor) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) SetRectEmpty(&info.rcMonitor);
    return info.rcMonitor;
}

static FullScreenView ReadDesktop() {
    FullScreenView view = {};
    HWND front = GetForegroundWindow();
    view.hasFront = front != NULL && IsWindowVisible(front) && !IsIconic(front);
    if (view.hasFront) {
        view.frontIsShell = IsShellWindow(front);
        GetWindowRect(front, &view.front);
        LONG exStyle = GetWindowLongW(front, GWL_EXSTYLE);
        view.frontClickThrough = (exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) ==
                                 (WS_EX_LAYERED | WS_EX_TRANSPARENT);
        LONG style = GetWindowLongW(front, GWL_STYLE);
        view.frontFramedMaximised = (style & WS_MAXIMIZE) && (style & WS_CAPTION) == WS_CAPTION;
        view.monitor = MonitorRect(MonitorFromWindow(front, MONITOR_DEFAULTTONEAREST));
    } else {
        POINT origin = {0, 0};
        view.monitor = MonitorRect(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY));
    }
    view.notification = UserNotificationState();
    GetClipCursor(&view.clip);
    int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    SetRect(&view.virtualScreen, x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
            y + GetSystemMetrics(SM_CYVIRTUALSCREEN));
    return view;
}

void RefreshFullScreen() { fullScreen = JudgeFullScreen(ReadDesktop()); }

static void CALLBACK OnForegroundChange(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
    RefreshFullScreen();
}

void WatchFullScreen() {
    if (foregroundHook == NULL)
        foregroundHook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, NULL,
                                         OnForegroundChange, 0, 0,
                                         WINEVENT_OUTOFCONTEXT);
    RefreshFullScreen();
}

void StopWatchingFullScreen() {
    if (foregroundHook != NULL) UnhookWinEvent(foregroundHook);
    foregroundHook = NULL;
}
