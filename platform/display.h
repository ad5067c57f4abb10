// The screen's scale and the monitors of the desk, as the running system
// reports them.  The per-monitor DPI call exists from Windows 8.1 on and is
// looked up when the program starts, so the program still starts on XP.
#pragma once

#include <windows.h>

#include "platform/display_logic.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// The platform calls behind the answers below.  They point at the real
// calls; tests point them at desks of their own.
struct DisplayPlatform {
    UINT (*monitorDpi)(HMONITOR monitor);  // 0 where the system has no per-monitor DPI
    UINT (*screenDpi)(void);               // LOGPIXELSY of the screen, kept from the start
    INT (*monitors)(MonitorGeometry* list, INT capacity);  // the count filled in
    RECT (*virtualScreen)(void);
};

extern DisplayPlatform displayPlatform;

// The monitors of the desk (at most `capacity`); never none: when the
// system lists none, the primary screen as one monitor.
INT ListMonitors(MonitorGeometry* list, INT capacity);

// The DPI of the monitor that holds `point`.  Cheap enough for the mouse
// hook: it neither loads nor allocates anything.
UINT DpiAtPoint(POINT point);

// The DPI of the monitor that holds most of `window`.
UINT DpiOfWindow(HWND window);

// Finds the per-monitor DPI call and reads the screen's LOGPIXELSY; at
// start, once the DLL search is restricted and before the mouse hook is in.
// (Called on first use otherwise.)
void InitDisplay();

// Reads the screen's LOGPIXELSY again; after WM_DISPLAYCHANGE.
void RefreshScreenDpi();
