// The de-bounce decisions of the mouse hook, free of the platform so that
// they can be driven with made-up clocks.
#pragma once

#include <windows.h>

// The buttons the click and release filters can watch.
enum HookButton { BUTTON_LEFT, BUTTON_RIGHT, BUTTON_MIDDLE, BUTTON_COUNT };

// What the filters know of one button.  A left and a right click close
// together are two clicks, so every button keeps its own tick.
struct ButtonTrack {
    BOOL downSeen;      // a press of this button has gone through the click filter
    DWORD lastDownTick; // tick of that press, swallowed or not
};

// State of the filters: alive for the whole process, touched only by the
// hook procedure on the main thread.
struct HookState {
    BOOL initialised;          // the ticks below hold the first call's tick
    ButtonTrack buttons[BUTTON_COUNT];
    BOOL wheelSeen;            // a wheel notch has gone through the wheel filter
    DWORD lastWheelTick;
    SHORT lastWheelDelta;      // delta of the last notch let through
};

// Elapsed time between two tick counts.  Taken as signed so that the
// 49.7-day wrap of the tick count still gives a small positive number.
inline LONG ElapsedTicks(DWORD now, DWORD then) { return static_cast<LONG>(now - then); }

// Called on every hook call; only the first one stores its tick.
void InitHookState(HookState& state, DWORD now);

// Each returns TRUE when the event is a bounce to be swallowed, and stores
// in *elapsed the time measured (for the debug print).  The first press of a
// button and the first wheel notch have nothing before them and always pass.
BOOL ClickFilterSwallows(HookState& state, HookButton button, DWORD now, INT clickInterval,
                         LONG* elapsed);
BOOL ReleaseFilterSwallows(const HookState& state, HookButton button, DWORD now,
                           INT releaseInterval, LONG* elapsed);
BOOL WheelFilterSwallows(HookState& state, DWORD now, SHORT delta, INT scrollInterval);

// Whether a wheel event differs from the last one let through: in size or
// direction for whole notches, in direction alone when either is a part of
// a notch (a smooth wheel or a touchpad).
BOOL WheelDeltasDiffer(SHORT delta, SHORT lastDelta);
