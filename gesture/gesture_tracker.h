// The gesture being made: the mouse hook feeds it press, moves and release;
// the trail overlay draws its points on a thread of its own.
#pragma once

#include <windows.h>

#include "gesture/gesture_logic.h"

// The one gesture of the process.  The hook (main thread) alone writes it.
// The overlay's thread reads `dpi` and `trailPoints`, the latter only
// through the functions below, which hold a lock for the copy and never
// while waiting on the other thread.
extern GestureState gestureState;

// Press, moves and release, as the hook sees them.  `now` is the tick of
// the event.  EndGesture returns the arrow text, empty when nothing was
// recognised or the gesture overran its time; the caller copies it before
// the next press.  A gesture's trail ends, and its overlay is asked to
// close, once: at the release, at the first move after the time budget, or
// at the next press.
void BeginGesture(POINT point, DWORD now);
void TrackGesture(POINT point, DWORD now);
const WCHAR* EndGesture(DWORD now);

// The press of a gesture over `point` is allowed: no excluded program's
// window lies there.  A refused press is printed for the debug console.
BOOL IsGesturePointAllowed(POINT point);

// Recording for the binding window: while `recorder` is set, the next
// gesture is captured instead of performed.  Its release posts
// WM_GESTURE_RECORDED to the recorder (wParam: the number of arrows, 0 when
// the gesture gave none), ends the recording, and EndGesture yields the
// empty text, so no action starts.  Main thread only, as the hook.
void StartGestureRecording(HWND recorder);
void StopGestureRecording(HWND recorder);
BOOL IsRecordingGesture(HWND recorder);
// The arrows of the last recorded gesture.
void CopyRecordedGesture(WCHAR (&arrows)[GESTURE_TEXT_CAPACITY]);
// The window under the press of the last recorded gesture, or none: the
// binding window names its program (the hook only hands the handle over).
HWND RecordedGestureTarget();

// Thread-safe use of the trail.  The hook appends and empties it; the
// overlay's thread reads the points of its own gesture (the `gesture`
// arguments are GestureState::number).  IsTrailOf tells whether the trail
// is still that gesture's: not once it ended or the next began.
// CopyTrailPoints copies at most `capacity` of its points and returns how
// many it copied, none when the trail is not that gesture's.
void AppendTrailPoint(POINT point);
// The arrows recognised so far of gesture `gesture` and the window under
// its press, for the trail's hint; FALSE, with nothing copied, when the
// trail is not that gesture's.
BOOL CopyTrailArrows(DWORD gesture, WCHAR (&arrows)[GESTURE_TEXT_CAPACITY], HWND* pressTarget);
BOOL IsTrailOf(DWORD gesture);
INT CopyTrailPoints(DWORD gesture, POINT* points, INT capacity);
// Empties the points and leaves the trail to its gesture.
void EmptyTrailPoints();
