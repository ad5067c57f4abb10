// Scale and place by the screen's dots per inch, and on several monitors:
// the decisions only.  Monitors, DPIs and points come in as arguments, so
// tests hand in desks that the machine running them does not have.
#pragma once

#include <windows.h>

// The dots per inch that lengths given in pixels are designed for.
enum { BASE_DPI = 96 };

// The DPI to draw for: the monitor's own where the system tells it (Windows
// 8.1 and later), else the screen's LOGPIXELSY, else 96.  0 means unknown.
UINT ResolveDpi(UINT monitorDpi, UINT screenDpi);

// A length given in pixels at 96 dpi, at `dpi`, rounded to the nearest
// pixel with halves away from zero: 250 is 313 at 120 dpi, 375 at 144.
INT ScaleForDpi(INT pixels, UINT dpi);

// A pen width given at 96 dpi, at `dpi`.  Not rounded: the graphics
// library draws fractional widths, and 3.5 is no whole pixel at 96 either.
float ScaleWidthForDpi(float width, UINT dpi);

// One monitor of the desk, in virtual-screen coordinates: the primary
// monitor's top-left corner is (0, 0); others may lie left of or above it.
struct MonitorGeometry {
    RECT monitor;  // the whole monitor
    RECT work;     // what the taskbar and docked bars leave of it
    UINT dpi;      // its resolved DPI
    BOOL primary;
};

enum { MONITOR_LIST_CAPACITY = 16 };

// Index of the monitor that holds `point`; when none does (a point in a gap
// of an uneven desk), the nearest one; -1 for an empty list.
INT MonitorAt(const MonitorGeometry* monitors, INT count, POINT point);

// The virtual screen: the bounding rectangle of all monitors; empty for an
// empty list.
RECT VirtualScreenOf(const MonitorGeometry* monitors, INT count);

// A screen point in the client coordinates of a window that covers
// `window` (a rectangle in screen coordinates): left of or above the
// primary monitor screen coordinates are negative, client ones are not.
POINT ToWindowPoint(POINT screen, const RECT& window);
