// The trail overlay's decisions: how long it lives, how it draws and which
// font its hint uses.  Free of windows and threads; ticks, resolutions and
// version numbers come in as arguments.
#pragma once

#include <windows.h>

#include "platform/display_logic.h"

enum {
    OVERLAY_LIFE_MS = 1500,   // the gesture's own budget: the hint says 1.5 s
    OVERLAY_TICK_MS = 40,     // period of the life timer
    HINT_FONT_POINTS = 9,
};

// The trail's pen: opaque green (red 152, green 204, blue 0), 3.5 px wide
// at 96 dpi.
static const DWORD TRAIL_ARGB = 0xFF98CC00;
static const float TRAIL_WIDTH = 3.5f;

// The pen's width on a monitor of `dpi` dots per inch: as thick to the eye
// as 3.5 px at 96.
float TrailPenWidth(UINT dpi);

// The overlay's rectangle: the virtual screen, so that the trail shows on
// every monitor, also on one left of or above the primary.  When the
// system gives no virtual screen (an empty rectangle), the bounding
// rectangle of the monitors listed.
RECT OverlayRect(const RECT& virtualScreen, const MonitorGeometry* monitors, INT count);

// The overlay's background colour, made transparent by the colour key, so
// that everything but the trail shows the screen beneath.  White because it
// lies as far as possible from the trail in blue (255 against 0): any pixel
// the anti-aliased pen touches at all, however lightly, has its blue pulled
// below 255 and so never falls into the key.
static const COLORREF TRAIL_KEY_COLOUR = RGB(255, 255, 255);

// TRUE when the overlay opened at `openTick` has outlived its time at
// `now`; the difference is unsigned, so it holds across the wrap of the
// tick count.
BOOL OverlayExpired(DWORD openTick, DWORD now);

// Height of the hint's font for a screen of `logPixelsY` dots per inch: a
// character height (negative) of 9 points, truncated toward zero.
INT HintFontHeight(INT logPixelsY);

// Face of the hint's font: the Chinese UI face of Vista and later (major
// version 6 on), the older system's song face before that.
const WCHAR* HintFontFace(DWORD majorVersion);
