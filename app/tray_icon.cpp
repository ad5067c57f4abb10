#include "app/tray_icon.h"

#include "app/main_window.h"
#include "app/tray_logic.h"
#include "config/settings.h"
#include "res/resource.h"

static DWORD retryStartTick;  // main thread only

void RemoveTrayIcon(HWND window) {
    trayIcon.data.hWnd = window;
    trayIcon.data.uID = TRAY_ICON_ID;
    Shell_NotifyIconW(NIM_DELETE, &trayIcon.data);
}

BOOL TrayIconExists() {
    // The shell accepts a change only for an icon it holds; the tip is
    // rewritten with the text it already has.
    TrayIconData query = trayIcon;
    query.data.uFlags = NIF_TIP;
    return Shell_NotifyIconW(NIM_MODIFY, &query.data);
}

static void CALLBACK TrayRetryTick(HWND window, UINT, UINT_PTR timer, DWORD) {
    DWORD elapsed = GetTickCount() - retryStartTick;
    if (NextTrayRetryStep(elapsed, settings.showIcon, TrayIconExists()) == TRAY_RETRY_ADD &&
        !Shell_NotifyIconW(NIM_ADD, &trayIcon.data))
        return;  // refused again: the next tick tries once more
    KillTimer(window, timer);
}

void RetryTrayIconLater(HWND window) {
    if (TrayIconExists()) return;  // the add timed out, but the shell has it
    retryStartTick = GetTickCount();
    // A timer procedure of its own, so the ticks never reach the window
    // procedure's WM_TIMER handling.  Setting it again restarts the minute.
    SetTimer(window, TRAY_RETRY_TIMER, TRAY_RETRY_PERIOD_MS, TrayRetryTick);
}
