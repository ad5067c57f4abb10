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

// What the wheel filter knows of one wheel.  The tilt wheel keeps its own:
// a sideways notch between two of the wheel is no reversal of either.
struct WheelTrack {
    BOOL seen;          // a notch has gone through the filter
    DWORD lastTick;
    SHORT lastDelta;    // delta of the last notch let through
};

// A release the release filter caught.  It is only a bounce if a press of
// the same button follows within the release interval; otherwise it is
// delivered late, so that no click loses its release.
struct HeldRelease {
    BOOL held;
    BOOL pressWaits;    // a press came after the hold was over, before delivery
    DWORD tick;         // when the release came
    POINT pt;           // where it came
    POINT pressPt;      // where the waiting press came
};

// Events the filters swallowed since the start (wraps).
struct FilterCounts {
    DWORD clicks;    // presses
    DWORD releases;  // releases, counted once a held one proved a bounce
    DWORD wheel;     // wheel notches
};

// Marks the events the program injects itself (in dwExtraInfo), so that the
// hook lets them pass untouched.
const ULONG_PTR OWN_INPUT_SIGNATURE = 0x50577274;

// State of the filters: alive for the whole process, touched only on the
// main thread (the hook procedure, the delivery of held releases and the
// tray menu, which reads the counts).
struct HookState {
    BOOL initialised;          // the ticks below hold the first call's tick
    ButtonTrack buttons[BUTTON_COUNT];
    HeldRelease held[BUTTON_COUNT];
    FilterCounts counts;
    WheelTrack wheel;          // the wheel
    WheelTrack tilt;           // the tilt wheel, or a sideways swipe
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
BOOL WheelFilterSwallows(WheelTrack& track, FilterCounts& counts, DWORD now, SHORT delta,
                         INT scrollInterval);

// The release filter on a release at `pt`: TRUE when it is caught, and then
// held back (see HeldRelease) rather than dropped.
BOOL HoldRelease(HookState& state, HookButton button, DWORD now, POINT pt, INT releaseInterval,
                 LONG* elapsed);

enum PressVerdict {
    PRESS_PASS,
    PRESS_CLICK_BOUNCE,     // the click filter swallows it
    PRESS_RELEASE_BOUNCE,   // it follows a held release within the interval: both vanish
    PRESS_AFTER_RELEASE,    // swallowed now, delivered right after the held release
};

// The decision on a press of a button the filters watch: the click filter
// when `clickFilter` is on, then the held release of the same button.
// Counts what it swallows.
PressVerdict FilterPress(HookState& state, HookButton button, DWORD now, POINT pt,
                         BOOL clickFilter, INT clickInterval, INT releaseInterval, LONG* elapsed);

// A held release whose time has come (its hold is over, or a press waits
// behind it): returns TRUE and takes it out of the state.  Call until FALSE.
BOOL TakeDueRelease(HookState& state, DWORD now, INT releaseInterval, HookButton* button,
                    HeldRelease* release);

// Milliseconds until the next held release is due (0 when one is due now),
// or -1 when none is held.
LONG NextReleaseDue(const HookState& state, DWORD now, INT releaseInterval);

// Whether a wheel event differs from the last one let through: in size or
// direction for whole notches, in direction alone when either is a part of
// a notch (a smooth wheel or a touchpad).
BOOL WheelDeltasDiffer(SHORT delta, SHORT lastDelta);

// The absolute input coordinate (0 to 65535 across `extent` pixels from
// `origin`) that SendInput turns back into the screen coordinate `pixel`.
LONG AbsoluteCoordinate(LONG pixel, LONG origin, LONG extent);
