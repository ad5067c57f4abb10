#include "gesture/gesture_tracker.h"

#include <string.h>

#include "platform/debug_print.h"
#include "platform/display.h"
#include "config/exclusion.h"
#include "config/settings.h"
#include "gesture/trail_overlay.h"
#include "res/resource.h"

GestureState gestureState;
HWND volatile gestureTarget;

// The binding window while it records, and the arrows it was handed.  Main
// thread only: the hook and the binding window both run there.
static HWND gestureRecorder;
static WCHAR recordedArrows[GESTURE_TEXT_CAPACITY];

void StartGestureRecording(HWND recorder) { gestureRecorder = recorder; }

void StopGestureRecording(HWND recorder) {
    if (gestureRecorder == recorder) gestureRecorder = NULL;
}

BOOL IsRecordingGesture(HWND recorder) { return recorder != NULL && gestureRecorder == recorder; }

void CopyRecordedGesture(WCHAR (&arrows)[GESTURE_TEXT_CAPACITY]) {
    lstrcpynW(arrows, recordedArrows, GESTURE_TEXT_CAPACITY);
}

BOOL IsGesturePointAllowed(POINT point) {
    if (IsPointAllowed(point.x, point.y)) return TRUE;
    DebugPrintGesture(L"", WindowFromPoint(point), "excluded program", 0);
    return FALSE;
}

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

// Hands the arrows to the recorder instead of an action: a copy, and a
// post, so the hook neither allocates nor waits for the window.
static const WCHAR* HandToRecorder() {
    HWND recorder = gestureRecorder;
    gestureRecorder = NULL;
    lstrcpynW(recordedArrows, gestureState.text, GESTURE_TEXT_CAPACITY);
    PostMessageW(recorder, WM_GESTURE_RECORDED, lstrlenW(recordedArrows), 0);
    return L"";
}

const WCHAR* EndGesture(DWORD now) {
    BOOL overBudget = GestureOverBudget(gestureState, now);
    FinishGesture(gestureState, now);
    if (settings.gestureTrail) CloseOverlay();
    if (gestureRecorder != NULL) return HandToRecorder();
    if (overBudget)
        DebugPrintGesture(L"", gestureTarget, "over budget (%d ms)",
                          static_cast<LONG>(now - gestureState.startTick));
    else if (gestureState.text[0] == L'\0')
        DebugPrintGesture(L"", gestureTarget, "no arrows", 0);
    return gestureState.text;
}
