#include "app/main_window.h"

#include <wtsapi32.h>

#include "app/tray_icon.h"
#include "app/tray_menu.h"
#include "app/value_report.h"
#include "platform/debug_print.h"
#include "platform/display.h"
#include "platform/full_screen.h"
#include "config/exclusion.h"
#include "config/settings.h"
#include "platform/system_dll.h"
#include "platform/window_ops.h"
#include "input/hook_watch.h"
#include "input/mouse_hook.h"
#include "input/wheel_forward.h"
#include "res/resource.h"
#include "volume/volume_wheel.h"

HWND mainWindow;

static UINT taskbarCreatedMessage;

void RegisterMainClass(HINSTANCE instance) {
    taskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_VREDRAW | CS_HREDRAW;
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_APP));
    wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = caption;
    wc.hIconSm = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SMALL));
    RegisterClassExW(&wc);
}

BOOL CreateMainWindow(HINSTANCE instance) {
    mainWindow = CreateWindowExW(WS_EX_TOOLWINDOW, caption, caption, WS_POPUPWINDOW,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 NULL, NULL, instance, NULL);
    if (mainWindow == NULL) return FALSE;
    ChangeExStyle(mainWindow, 0, WS_EX_TRANSPARENT);
    ChangeExStyle(mainWindow, 0, WS_EX_LAYERED);
    volumeCommandFallback = mainWindow;
    ReadWheelRouting();
    // Read before the first load writes 0 over a switch it could not read.
    NoteUnreadableValues();
    ApplySettings(mainWindow);
    ReportUnreadableValues(mainWindow);
    return TRUE;
}

static void ApplySettingsHere(HWND window) {
    LoadSettings(settings);
    ReplaceExclusionList(settings.exclusionText, settings.exclusionLength);
    SaveSettings(settings);
    // Once, whatever volumeControl says: the tray menu switches it on
    // without a reload.
    StartVolumeWorker();
    if (settings.volumeWatch)
        SetTimer(window, VOLUME_WATCH_TIMER, VOLUME_WATCH_PERIOD_MS, NULL);
    else
        KillTimer(window, VOLUME_WATCH_TIMER);
    if (settings.debugMode) {
        AllocConsole();
        StartDebugPrinter();
    } else
        FreeConsole();
    // A cleared showIcon never removes an icon already shown.
    if (settings.showIcon) AddTrayIcon(window);
}

void ApplySettings(HWND window) {
    if (GetWindowThreadProcessId(window, NULL) != GetCurrentThreadId()) {
        PostMessageW(window, WM_APPLYSETTINGS, 0, 0);
        return;
    }
    ApplySettingsHere(window);
}

static void OnEnding() {
    // Removed whatever showIcon says now: a reload may have cleared it while
    // the icon was shown, and an icon left behind would stay in the
    // notification area after the program is gone.  Deleting an icon that
    // is not there does nothing.
    RemoveTrayIcon(mainWindow);
    PostQuitMessage(0);
}

void WatchMouseHook(HWND window) {
    SetTimer(window, HOOK_WATCH_TIMER, HOOK_WATCH_PERIOD_MS, NULL);
    // Session changes are announced only to windows that ask; the call is
    // looked up, since a system without Terminal Services lacks it, and its
    // DLL (no known DLL) is taken from the system folder alone.
    typedef BOOL(WINAPI * RegisterProc)(HWND, DWORD);
    static SystemDll wtsapiDll = {L"wtsapi32.dll", FALSE, NULL, NULL, SYSTEM_DLL_UNTRIED};
    static FARPROC volatile slot;
    RegisterProc registerNotification =
        ProcAs<RegisterProc>(SystemDllProc(wtsapiDll, slot, "WTSRegisterSessionNotification"));
    if (registerNotification != NULL) registerNotification(window, NOTIFY_FOR_THIS_SESSION);
}

static void OnTimer(WPARAM timer) {
    if (timer == HOOK_WATCH_TIMER) {
        HookWatchTick();
        // Here rather than in the hook: the next press over the window under
        // the cursor, or over the one in front, finds its answer waiting.
        WarmExclusionCache();
        // A cursor clip, or a window grown to full screen, changes no front.
        RefreshFullScreen();
    } else {
        VolumeWatchTick(timer);  // takes only its own timer
    }
}

// After sleep, or when the session comes back, the system has often dropped
// the hook: the next check that sees the pointer move unseen reinstalls it.
static void OnPowerBroadcast(WPARAM event) {
    if (event == PBT_APMRESUMEAUTOMATIC || event == PBT_APMRESUMESUSPEND) SuspectHook(hookWatch);
}

static void OnSessionChange(WPARAM event) {
    if (event == WTS_CONSOLE_CONNECT || event == WTS_REMOTE_CONNECT || event == WTS_SESSION_UNLOCK)
        SuspectHook(hookWatch);
}

// Another arrangement of monitors or another scale: the screen's DPI is
// read again, and the tray icon follows the scale.  The trail overlay and
// the indicator take the new geometry when they next open.
static void OnDisplayChange() {
    RefreshScreenDpi();
    RefreshTrayIcon();
    RefreshFullScreen();
}

// How often the hook was reinstalled, or -1 while none is installed yet:
// an outside observer learns from it that the program sees the mouse.
static LRESULT HookReinstallsAnswer() {
    return mouseHook == NULL ? -1 : static_cast<LRESULT>(hookWatch.reinstalls);
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == taskbarCreatedMessage && message != 0) {
        ApplySettings(hwnd);
        return 0;
    }
    switch (message) {
    case WM_DESTROY:
    case WM_HOTKEY: OnEnding(); return 0;
    case WM_APPLYSETTINGS: ApplySettings(hwnd); return 0;
    case WM_HOOKREINSTALLS: return HookReinstallsAnswer();
    case WM_COMMAND: OnTrayCommand(hwnd, wParam); return 0;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_POWERBROADCAST: OnPowerBroadcast(wParam); return TRUE;
    case WM_WTSSESSION_CHANGE: OnSessionChange(wParam); return 0;
    case WM_SETTINGCHANGE: ReadWheelRouting(); break;  // and on to the default handling
    case WM_TRAYCALLBACK: OnTrayCallback(hwnd, lParam); return 0;
    case WM_DISPLAYCHANGE: OnDisplayChange(); return 0;
    case WM_DPICHANGED: OnDisplayChange(); return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
