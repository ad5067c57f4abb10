// Wheel passthrough: wheel notches go to the window under the cursor.
#pragma once

#include <windows.h>

#include "platform/window_ops.h"

// The tilt wheel's message, from Vista on; the XP headers lack it.
const UINT WM_MOUSEHWHEEL_ = 0x020E;

// Posts the notch (`message`: WM_MOUSEWHEEL, or WM_MOUSEHWHEEL for the tilt
// wheel and a sideways swipe), multiplied, to the window under `point` and, when
// raiseWindow is on, brings its top-level window forward without activating
// it; the caller then swallows the event.  FALSE, and nothing done, when
// the notch is better left to go on as it came: the system already routes
// it to the window under the cursor with nothing to add, or that window
// would not take a posted wheel (a XAML or WinUI host, or a program that
// runs above us).
BOOL ForwardWheel(UINT message, POINT point, SHORT delta, WORD lowWord);

// Reads the system's wheel routing; at start and whenever a system setting
// changes.  Main thread only.
void ReadWheelRouting();

// Lifts `window` above every window that is not topmost, without moving,
// sizing or activating it.
void RaiseWithoutActivating(HWND window);
