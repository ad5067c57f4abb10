#include "gesture/gesture_tracker.h"

#include <string.h>

#include "config/display.h"
#include "config/settings.h"
#include "gesture/trail_overlay.h"

GestureState gestureState;
HWND volatile gestureTarget;

static CRITICAL_SECTION trailLock;
static const BOOL trailLockReady = (InitializeCriticalSection(&trailLock), TRUE);

void AppendTrailPoint(POINT point) {
    EnterCriticalSection(&trailLock);
    AppendPoint(gestureState.trailPoints, point);
    LeaveCriticalSection(&trailLock);
}

INT CopyTrailPoints(POINT* points, INT capacity) {
    EnterCriticalSection(&trailLock);
    INT count = gestureState.trailPoints.count < capacity ? gestureState.trailPoints.count
                                                          : capacity;
    memcpy(points, gestureState.trailPoints.points, count * sizeof(POINT));
    LeaveCriticalSection(&trailLock);
    return count;
}

void EmptyTrailPoints() {
    EnterCriticalSection(&trailLock);
    gestureState.trailPoints.count = 0;
    LeaveCriticalSection(&trailLock);
}

// Asks the open overlay to close and waits until it has, within a bound:
// the overlay's thread never waits for this one, but the hook must not hang
// on it whatever happens there.
static void CloseOverlay() {
    HWND overlay = gestureState.overlayWindow;
    if (overlay == NULL) return;
    DWORD_PTR result;
    SendMessageTimeoutW(overlay, WM_CLOSE, 1, 0, SMTO_NORMAL, 250, &result);
}

void BeginGesture(POINT point, DWORD now) {
    gestureTarget = WindowFromPoint(point);
    // The one DPI query of a gesture: its moves measure with what it gives.
    StartGesture(gestureState, point, now, DpiAtPoint(point));
    EnterCriticalSection(&trailLock);
    gestureState.trailPoints.count = 0;
    AppendPoint(gestureState.trailPoints, point);
    LeaveCriticalSection(&trailLock);
    if (settings.gestureTrail) StartTrailOverlay();
}

void TrackGesture(POINT point, DWORD now) {
    BOOL trailOn = settings.gestureTrail;
    UINT result = TrackMove(gestureState, point, now, trailOn);
    if (result & TRACK_OVER_BUDGET) {
        if (trailOn) CloseOverlay();
        return;
    }
    if (result & TRACK_TRAIL_POINT) {
        AppendTrailPoint(point);
        HWND overlay = gestureState.overlayWindow;
        if (overlay != NULL) {
            InvalidateRect(overlay, NULL, FALSE);
            // The overlay belongs to another thread: ShowWindow would wait
            // for it.  Never activated: the window being worked in keeps
            // the focus.
            ShowWindowAsync(overlay, SW_SHOWNA);
        }
    }
}

const WCHAR* EndGesture(DWORD now) {
    FinishGesture(gestureState, now);
    if (settings.gestureTrail) CloseOverlay();
    return gestureState.text;
}
