#include "platform/display.h"

#include "platform/system_dll.h"

// GetDpiForMonitor of shcore.dll (Windows 8.1 and later).
typedef HRESULT(WINAPI* GetDpiForMonitorProc)(HMONITOR, int, UINT*, UINT*);
static const int MDT_EFFECTIVE_DPI_TYPE = 0;

// Loaded by its full path from the system folder, never from the program's
// folder or the current one, where a planted copy could lie.
static SystemDll shcoreDll = {L"shcore.dll", FALSE, NULL, NULL, SYSTEM_DLL_UNTRIED};

static GetDpiForMonitorProc FindGetDpiForMonitor() {
    static FARPROC volatile slot;
    return ProcAs<GetDpiForMonitorProc>(SystemDllProc(shcoreDll, slot, "GetDpiForMonitor"));
}

static UINT ReadScreenDpi() {
    HDC screen = GetDC(NULL);
    if (screen == NULL) return 0;
    INT dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(NULL, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 0;
}

// Both found once by InitDisplay, at start and before the hook is
// installed, so that the hook's calls below never load a library or open a
// device context.  Not by static initialisers: those run before start-up
// has kept DLLs beside the program out of the search, and opening a device
// context loads the theme library.
static BOOL displayReady;
static GetDpiForMonitorProc getDpiForMonitor;
static volatile LONG screenDpi;

void InitDisplay() {
    if (displayReady) return;
    getDpiForMonitor = FindGetDpiForMonitor();
    screenDpi = static_cast<LONG>(ReadScreenDpi());
    displayReady = TRUE;
}

static UINT SystemMonitorDpi(HMONITOR monitor) {
    InitDisplay();
    UINT x = 0, y = 0;
    if (getDpiForMonitor == NULL || monitor == NULL ||
        FAILED(getDpiForMonitor(monitor, MDT_EFFECTIVE_DPI_TYPE, &x, &y)))
        return 0;
    return y;
}

static UINT KeptScreenDpi() {
    InitDisplay();
    return static_cast<UINT>(screenDpi);
}

struct MonitorListing {
    MonitorGeometry* list;
    INT capacity;
    INT count;
};

static BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MonitorListing* listing = reinterpret_cast<MonitorListing*>(data);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    MonitorGeometry& m = listing->list[listing->count++];
    m.monitor = info.rcMonitor;
    m.work = info.rcWork;
    m.dpi = ResolveDpi(displayPlatform.monitorDpi(monitor), displayPlatform.screenDpi());
    m.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    return listing->count < listing->capacity;
}

static INT SystemMonitors(MonitorGeometry* list, INT capacity) {
    MonitorListing listing = {list, capacity, 0};
    if (capacity > 0) EnumDisplayMonitors(NULL, NULL, AddMonitor, reinterpret_cast<LPARAM>(&listing));
    return listing.count;
}

static RECT SystemVirtualScreen() {
    RECT screen;
    screen.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    screen.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    screen.right = screen.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    screen.bottom = screen.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    return screen;
}

DisplayPlatform displayPlatform = {SystemMonitorDpi, KeptScreenDpi, SystemMonitors,
                                   SystemVirtualScreen};

INT ListMonitors(MonitorGeometry* list, INT capacity) {
    INT count = displayPlatform.monitors(list, capacity);
    if (count > 0 || capacity <= 0) return count;
    MonitorGeometry& m = list[0];
    SetRect(&m.monitor, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &m.work, 0)) m.work = m.monitor;
    m.dpi = ResolveDpi(0, displayPlatform.screenDpi());
    m.primary = TRUE;
    return 1;
}

UINT DpiAtPoint(POINT point) {
    HMONITOR monitor = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    return ResolveDpi(displayPlatform.monitorDpi(monitor), displayPlatform.screenDpi());
}

UINT DpiOfWindow(HWND window) {
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    return ResolveDpi(displayPlatform.monitorDpi(monitor), displayPlatform.screenDpi());
}

void RefreshScreenDpi() { InterlockedExchange(&screenDpi, static_cast<LONG>(ReadScreenDpi())); }
