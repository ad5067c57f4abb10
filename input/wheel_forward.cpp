#include "input/wheel_forward.h"

#include "config/settings.h"
#include "input/hook_platform.h"
#include "input/wheel_message.h"
#include "input/wheel_route_logic.h"
#include "platform/window_reach.h"

// The routing setting as last read; main thread only.
static INT wheelRouting = WHEEL_ROUTING_UNKNOWN;
// The hook's memory of whom our posts reach; main thread only.
static ReachMemory hookReach;

void ReadWheelRouting() {
    // Not in the XP headers; systems before Windows 10 refuse it.
    const UINT SPI_GETMOUSEWHEELROUTING_ = 0x201C;
    UINT routing = 0;
    wheelRouting = SystemParametersInfoW(SPI_GETMOUSEWHEELROUTING_, 0, &routing, 0)
                       ? static_cast<INT>(routing)
                       : WHEEL_ROUTING_UNKNOWN;
}

void RaiseWithoutActivating(HWND window) {
    // SWP_ASYNCWINDOWPOS: the window usually belongs to another program, and
    // the hook must not wait for it; a hung target would hold up every mouse
    // event of the desktop.
    const UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER |
                       SWP_NOSENDCHANGING | SWP_ASYNCWINDOWPOS;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, flags);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
}

BOOL ForwardWheel(UINT message, POINT point, SHORT delta, WORD lowWord) {
    if (PassthroughAddsNothing(wheelRouting, settings.wheelMultiplier, settings.raiseWindow))
        return FALSE;
    HWND target = WindowFromPoint(point);
    // No window under the point: nothing to deliver to (a post to no window
    // would land in this thread's own queue).  The notch is swallowed anyway.
    if (target == NULL) return TRUE;
    // A post it would ignore or never get loses the notch; left to go on,
    // the system delivers it to the focused window, or to a modern app
    // under the cursor.
    if (!OurMessagesReach(target, hookReach)) return FALSE;
    WORD keyState = WheelKeyState(lowWord, hookPlatform.asyncKeyState);
    // Posted, never sent: a slow or hung target does not hold up the hook.
    PostMessageW(target, message,
                 PackWheelWParam(delta, settings.wheelMultiplier, keyState),
                 PackWheelLParam(point));
    if (settings.raiseWindow) RaiseWithoutActivating(TopLevelWindow(target));
    return TRUE;
}
