#include "gesture/gesture_tracker.h"

#include <string.h>

#include "config/exclusion.h"
#include "config/settings.h"
#include "gesture/trail_overlay.h"
#include "platform/debug_print.h"
#include "platform/display.h"
#include "res/resource.h"

GestureState gestureState;

// The binding window while it records, and the arrows it was handed.  Main
// thread only: the hook and the binding window both run there.
static HWND gestureRecorder;
static WCHAR recordedArrows[GESTURE_TEXT_CAPACITY];
static HWND recordedTarget;

void StartGestureRecording(HWND recorder) { gestureRecorder = recorder; }

void StopGestureRecording(HWND recorder) {
    if (gestureRecorder == recorder) gestureRecorder = NULL;
}

BOOL IsRecordingGesture(HWND recorder) { return recorder != NULL && gestureRecorder == recorder; }

void CopyRecordedGesture(WCHAR (&arrows)[GESTURE_TEXT_CAPACITY]) {
    lstrcpynW(arrows, recordedArrows, GESTURE_TEXT_CAPACITY);
}

HWND RecordedGestureTarget() { return recordedTarget; }

BOOL IsGesturePointAllowed(POINT point) {
    if (IsPointAllowed(point.x, point.y)) return TRUE;
    DebugPrintGesture(L"", WindowFromPoint(point), "excluded program", 0);
    return FALSE;
}

static CRITICAL_SECTION trailLock;
static const BOOL trailLockReady = (InitializeCriticalSection(&trailLock), TRUE);

// The arrows of the trail's gesture so far, for the overlay's hint: the
// hook copies them under trailLock as it appends one, the overlay's
// thread reads them under it.
static WCHAR trailArrows[GESTURE_TEXT_CAPACITY];

void AppendTrailPoint(POINT point) {
    EnterCriticalSection(&trailLock);
    AppendPoint(gestureState.trailPoints, point);
    LeaveCriticalSection(&trailLock);
}

BOOL IsTrailOf(DWORD gesture) {
    EnterCriticalSection(&trailLock);
    BOOL its = gesture != 0 && gestureState.trailPoints.gesture == gesture;
    LeaveCriticalSection(&trailLock);
    return its;
}

BOOL CopyTrailArrows(DWORD gesture, WCHAR (&arrows)[GESTURE_TEXT_CAPACITY], HWND* pressTarget) {
    EnterCriticalSection(&trailLock);
    // The hook sets the target before the trail becomes the gesture's, and
    // a later press ends the trail before it sets the next target.
    BOOL its = gesture != 0 && gestureState.trailPoints.gesture == gesture;
    if (its) {
        lstrcpynW(arrows, trailArrows, GESTURE_TEXT_CAPACITY);
        *pressTarget = gestureState.target;
    }
    LeaveCriticalSection(&trailLock);
    return its;
}

INT CopyTrailPoints(DWORD gesture, POINT* points, INT capacity) {
    EnterCriticalSection(&trailLock);
    const TrailPoints& trail = gestureState.trailPoints;
    INT count = gesture == 0 || trail.gesture != gesture ? 0
                : trail.count < capacity                   ? trail.count
                                                           : capacity;
    memcpy(points, trail.points, count * sizeof(POINT));
    LeaveCriticalSection(&trailLock);
    return count;
}

void EmptyTrailPoints() {
    EnterCriticalSection(&trailLock);
    gestureState.trailPoints.count = 0;
    LeaveCriticalSection(&trailLock);
}

// Ends the trail of the gesture and asks its overlay to close, once per
// gesture: a later call finds the trail ended already.  A post, so the hook
// never waits for the overlay's thread, whatever that is doing.
static void EndTrail() {
    EnterCriticalSection(&trailLock);
    BOOL open = gestureState.trailPoints.gesture != 0;
    gestureState.trailPoints.gesture = 0;
    gestureState.trailPoints.count = 0;
    LeaveCriticalSection(&trailLock);
    if (open) CloseTrailOverlay();
}

void BeginGesture(POINT point, DWORD now) {
    EndTrail();  // of a gesture whose release never came
    gestureState.target = WindowFromPoint(point);
    // The one DPI query of a gesture: its moves measure with what it gives.
    StartGesture(gestureState, point, now, DpiAtPoint(point));
    EnterCriticalSection(&trailLock);
    gestureState.trailPoints.gesture = gestureState.number;
    gestureState.trailPoints.count = 0;
    trailArrows[0] = L'\0';
    AppendPoint(gestureState.trailPoints, point);
    LeaveCriticalSection(&trailLock);
    if (settings.gestureTrail) StartTrailOverlay(gestureState.number);
}

void TrackGesture(POINT point, DWORD now) {
    BOOL trailOn = settings.gestureTrail;
    UINT result = TrackMove(gestureState, point, now, trailOn);
    if (result & TRACK_OVER_BUDGET) {
        EndTrail();
        return;
    }
    if (result & TRACK_ARROW) {
        EnterCriticalSection(&trailLock);
        lstrcpynW(trailArrows, gestureState.text, GESTURE_TEXT_CAPACITY);
        LeaveCriticalSection(&trailLock);
    }
    if (result & TRACK_TRAIL_POINT) {
        AppendTrailPoint(point);
        ShowTrailOverlay();
    }
}

// Hands the arrows to the recorder instead of an action: a copy, and a
// post, so the hook neither allocates nor waits for the window.
static const WCHAR* HandToRecorder() {
    HWND recorder = gestureRecorder;
    gestureRecorder = NULL;
    lstrcpynW(recordedArrows, gestureState.text, GESTURE_TEXT_CAPACITY);
    recordedTarget = gestureState.target;
    PostMessageW(recorder, WM_GESTURE_RECORDED, lstrlenW(recordedArrows), 0);
    return L"";
}

const WCHAR* EndGesture(DWORD now) {
    BOOL overBudget = GestureOverBudget(gestureState, now);
    FinishGesture(gestureState, now);
    EndTrail();
    if (gestureRecorder != NULL) return HandToRecorder();
    if (overBudget)
        DebugPrintGesture(L"", gestureState.target, "over budget (%d ms)",
                          static_cast<LONG>(now - gestureState.startTick));
    else if (gestureState.text[0] == L'\0')
        DebugPrintGesture(L"", gestureState.target, "no arrows", 0);
    return gestureState.text;
}
