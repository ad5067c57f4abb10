#include "app/tray_icon.h"

#include <commctrl.h>

#include "app/caption.h"
#include "app/tray_logic.h"
#include "config/settings.h"
#include "platform/system_dll.h"
#include "res/resource.h"

TrayIconData trayIcon;

// The size a 32-bit program hands the shell: the record of later shells.
static_assert(sizeof(void*) != 4 || sizeof(TrayIconData) == 956, "tray record size");

static DWORD retryStartTick;  // main thread only
static HICON trayImage;       // main thread only

// LoadIconMetric of the common controls 6 (Vista and later): the small
// icon for the current scale, scaled down from a larger image when the
// icon lacks that size.
typedef HRESULT(WINAPI* LoadIconMetricProc)(HINSTANCE, PCWSTR, int, HICON*);
#ifndef LIM_SMALL
#define LIM_SMALL 0  // commctrl.h names it for Vista and later only
#endif

static HICON LoadTrayImage() {
    HINSTANCE instance = GetModuleHandleW(NULL);
    static FARPROC volatile slot;
    LoadIconMetricProc loadIconMetric =
        ProcAs<LoadIconMetricProc>(SystemDllProc(comctl32Dll, slot, "LoadIconMetric"));
    HICON icon = NULL;
    if (loadIconMetric != NULL &&
        SUCCEEDED(loadIconMetric(instance, MAKEINTRESOURCEW(IDI_SMALL), LIM_SMALL, &icon)))
        return icon;
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_SMALL), IMAGE_ICON,
                                         GetSystemMetrics(SM_CXSMICON),
                                         GetSystemMetrics(SM_CYSMICON), 0));
}

HICON TrayIconImage() {
    if (trayImage == NULL) trayImage = LoadTrayImage();
    return trayImage;
}

void RefreshTrayIcon() {
    HICON old = trayImage;
    trayImage = LoadTrayImage();
    trayIcon.data.hIcon = trayImage;
    // The shell copies the image: the old one can go once it has the new.
    if (TrayIconExists()) {
        TrayIconData change = trayIcon;
        change.data.uFlags = NIF_ICON;
        Shell_NotifyIconW(NIM_MODIFY, &change.data);
    }
    if (old != NULL) DestroyIcon(old);
}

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

void AddTrayIcon(HWND window) {
    trayIcon.data.cbSize = sizeof trayIcon;
    trayIcon.data.hWnd = window;
    trayIcon.data.uID = TRAY_ICON_ID;
    trayIcon.data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    trayIcon.data.uCallbackMessage = WM_TRAYCALLBACK;
    trayIcon.data.hIcon = TrayIconImage();
    lstrcpynW(trayIcon.data.szTip, caption, ARRAYSIZE(trayIcon.data.szTip));
    if (!Shell_NotifyIconW(NIM_ADD, &trayIcon.data)) RetryTrayIconLater(window);
}

BOOL ShowTrayBalloon(HWND window, const WCHAR* title, const WCHAR* text) {
    static_assert(TRAY_BALLOON_TEXT_CAPACITY == ARRAYSIZE(trayIcon.data.szInfo), "balloon text");
    TrayIconData balloon = trayIcon;
    balloon.data.hWnd = window;
    balloon.data.uID = TRAY_ICON_ID;
    balloon.data.uFlags = NIF_INFO;
    lstrcpynW(balloon.data.szInfo, text, ARRAYSIZE(balloon.data.szInfo));
    lstrcpynW(balloon.data.szInfoTitle, title, ARRAYSIZE(balloon.data.szInfoTitle));
    balloon.data.dwInfoFlags = NIIF_WARNING;
    // XP keeps a balloon up for this long (at most 30 s) while the user is
    // there; later systems take the time from the accessibility settings.
    balloon.data.uTimeout = 30000;
    return Shell_NotifyIconW(NIM_MODIFY, &balloon.data);
}
