// Gesture recognition: distances, directions and the arrow text of a
// right-button drag.  Free of windows and threads; every function takes
// the current tick, so tests drive it with made-up clocks.
#pragma once

#include <windows.h>

// Stroke directions; 0 is none.
enum Direction {
    DIRECTION_NONE = 0,
    DIRECTION_UP = 1,
    DIRECTION_RIGHT = 2,
    DIRECTION_DOWN = 3,
    DIRECTION_LEFT = 4,
    DIRECTION_UP_RIGHT = 5,
    DIRECTION_DOWN_RIGHT = 6,
    DIRECTION_DOWN_LEFT = 7,
    DIRECTION_UP_LEFT = 8,
};

// The arrow of each direction, indexed by code (index 0 is empty).
extern const WCHAR* const DirectionArrows[9];

enum {
    GESTURE_TEXT_CAPACITY = 26,  // 25 arrows and the NUL
    GESTURE_BUDGET_MS = 1500,    // a gesture released later yields nothing
    ARROW_SAMPLES = 9,           // samples of one direction that make an arrow
    // A move counts for as many samples as the whole steps of one pixel
    // more than the sample distance it spans (5 px at 96 dpi), so nine
    // steps in one direction make an arrow however the mouse reports them.
    TRAIL_DISTANCE = 2,          // a trail point is more than this far, at 96 dpi
    SAMPLE_DISTANCE = 4,         // a direction sample is more than this far, at 96 dpi
};

// The two distances at the DPI of the monitor where a gesture starts, so
// that a gesture takes the same hand movement at every scale.
struct GestureDistances {
    LONG trail;
    LONG sample;
};
GestureDistances GestureDistancesForDpi(UINT dpi);

// The points of the drag in the order seen, the press point first.  Room
// for far more moves than the time budget lets a hand make, reserved once,
// so the hook never allocates; points beyond it are not drawn.  They carry
// the number of their gesture, so that an overlay draws only its own.
enum { TRAIL_CAPACITY = 4096 };
struct TrailPoints {
    DWORD gesture;  // GestureState::number of their gesture; 0 once it ended
    INT count;
    POINT points[TRAIL_CAPACITY];
};

// A long move whose direction neither the sample before it shares, held
// until the next sample shows whether it cut a corner between two strokes.
struct HeldSample {
    INT direction;   // 0 = none held
    INT previous;    // direction of the sample before it
    INT weight;      // the steps it spans
    POINT vector;    // the sample's move
};

// The gesture in progress.  The mouse hook alone writes it; the trail
// overlay's thread reads `trailPoints` and `dpi` (gesture_tracker.h says
// how).
struct GestureState {
    POINT lastPoint;   // where the last sample was taken; the press point at first
    DWORD startTick;   // tick of the press
    WCHAR text[GESTURE_TEXT_CAPACITY];
    INT counts[8];     // samples per direction (code - 1) since the last arrow
    INT lastDirection; // direction of the last arrow appended; 0 = none
    BYTE active;       // a gesture is being tracked
    DWORD number;      // each press takes the next; never 0
    HWND target;       // the window under the press
    TrailPoints trailPoints;
    // Taken at the press from the monitor under it: the distances for the
    // hook, the DPI for the overlay's pen (read on the overlay's thread).
    GestureDistances distances;
    UINT volatile dpi;
    POINT movePoint;       // where the last move ended: a move's own length is its weight
    INT sampleDirection;   // direction of the last sample taken; 0 = none yet
    HeldSample held;
};

// Distance in whole pixels, never more than the true one (one less at every
// perfect square): an inverse square root by bit trick and one Newton step,
// cheap enough for every mouse move.
LONG ApproxDistance(POINT p, POINT q);

// Direction of the move from q to p: eight sectors of about 45 degrees,
// centred on the axes and the diagonals.
Direction ClassifyDirection(POINT p, POINT q);

// How many samples the move from q to p counts for: the whole steps of
// `step` pixels it spans, and at least one.
LONG StepsSpanned(POINT p, POINT q, LONG step);

// TRUE when direction `d` lies strictly inside the smaller angle between
// directions `from` and `to` (never when they are opposite or alike).
BOOL DirectionBetween(INT d, INT from, INT to);

// Splits `move` into its parts along directions `a` and `b` (which must not
// be alike or opposite), in whole steps of `step` pixels; a part that runs
// against its direction counts nothing.
void SplitAlong(POINT move, INT a, INT b, LONG step, LONG& stepsA, LONG& stepsB);

// Starts tracking a press at `point` on a monitor of `dpi` dots per inch,
// as the next gesture by number.
void StartGesture(GestureState& state, POINT point, DWORD now, UINT dpi);

// What TrackMove did, as flags.
enum {
    TRACK_OVER_BUDGET = 1,  // the time budget is spent: nothing was taken
    TRACK_TRAIL_POINT = 2,  // the point belongs on the trail
    TRACK_SAMPLED = 4,      // a direction sample was taken
    TRACK_ARROW = 8,        // and it appended an arrow
};

// Feeds one mouse move; `trailOn` when trail points are wanted.  A move
// more than the sample distance from the last sample is a sample, counted
// for the steps its move spans in its direction; nine counts since the last
// arrow make an arrow of that direction, unless it is the last arrow.  A
// long move in a direction that neither the sample before it nor the one
// after it shares is a corner cut in one report: it counts towards those
// two directions where it lies between them, else once, as a short move.
// Such a move is counted on the next sample, or by FinishGesture.
UINT TrackMove(GestureState& state, POINT point, DWORD now, BOOL trailOn);

// Ends tracking: counts a held move, then empties the arrow text when the
// budget was overrun.
void FinishGesture(GestureState& state, DWORD now);

// Appends a point unless the trail is full.
void AppendPoint(TrailPoints& trail, POINT point);

// TRUE when more than the time budget has passed since the press.
BOOL GestureOverBudget(const GestureState& state, DWORD now);
