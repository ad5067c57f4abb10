// The gesture being made: the mouse hook feeds it press, moves and release;
// the trail overlay draws its points on a thread of its own.
#pragma once

#include <windows.h>

#include "gesture/gesture_logic.h"

// The one gesture of the process.  The hook (main thread) alone writes the
// recognition fields.  `overlayWindow` is written by the overlay thread and
// read by the hook.  `trailPoints` is appended to by the hook and read and
// emptied by the overlay thread, each only through the functions below,
// which hold a lock for the copy and never while waiting on the other
// thread.
extern GestureState gestureState;

// The window that lay under the press point of the last gesture; written by
// the hook, read by gesture action threads.
extern HWND volatile gestureTarget;

// Press, moves and release, as the hook sees them.  `now` is the tick of
// the event.  EndGesture returns the arrow text, empty when nothing was
// recognised or the gesture overran its time; the caller copies it before
// the next press.
void BeginGesture(POINT point, DWORD now);
void TrackGesture(POINT point, DWORD now);
const WCHAR* EndGesture(DWORD now);

// Thread-safe use of the trail.  CopyTrailPoints copies at most `capacity`
// points and returns how many it copied.
void AppendTrailPoint(POINT point);
INT CopyTrailPoints(POINT* points, INT capacity);
void EmptyTrailPoints();
