// When posting the wheel to the window under the cursor gains nothing.
#pragma once

#include <windows.h>

// The system's wheel routing (SPI_GETMOUSEWHEELROUTING, Windows 10 and
// later): to the focused window, to the focused window except for modern
// apps, or to the window under the cursor.
enum WheelRouting {
    WHEEL_ROUTING_UNKNOWN = -1,  // the system has no such setting
    WHEEL_ROUTING_FOCUS = 0,
    WHEEL_ROUTING_HYBRID = 1,
    WHEEL_ROUTING_MOUSE_TRACKED = 2,
};

// TRUE when the system already scrolls the window under the cursor and
// passthrough would only repeat it: no multiplier to apply, no window to
// raise.  Posting then only adds risk (windows that ignore posts, programs
// that run above us), so the notch goes on as it came.
BOOL PassthroughAddsNothing(INT routing, INT multiplier, BYTE raiseWindow);
