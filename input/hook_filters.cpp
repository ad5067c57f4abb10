#include "input/hook_filters.h"

// A release that comes within this many milliseconds of its press is the
// switch's own make-and-break of an ordinary click, not a bounce: without the
// floor a quick click would lose its button-up.
static const LONG RELEASE_FLOOR = 2;

void InitHookState(HookState& state, DWORD now) {
    if (state.initialised) return;
    state.initialised = TRUE;
    for (int i = 0; i < BUTTON_COUNT; ++i) state.buttons[i].lastDownTick = now;
    state.lastWheelTick = now;
}

BOOL ClickFilterSwallows(HookState& state, HookButton button, DWORD now, INT clickInterval,
                         LONG* elapsed) {
    ButtonTrack& track = state.buttons[button];
    *elapsed = ElapsedTicks(now, track.lastDownTick);
    // Every press that reaches the filter moves the tick, swallowed or not,
    // so a whole run of bounces is swallowed.
    track.lastDownTick = now;
    // The first press of a button cannot be a bounce of an earlier one.
    BOOL first = !track.downSeen;
    track.downSeen = TRUE;
    return !first && *elapsed < clickInterval;
}

BOOL ReleaseFilterSwallows(const HookState& state, HookButton button, DWORD now,
                           INT releaseInterval, LONG* elapsed) {
    const ButtonTrack& track = state.buttons[button];
    *elapsed = ElapsedTicks(now, track.lastDownTick);
    // Without a recorded press there is nothing to measure from; swallowing
    // would leave the application with a button it believes is held.
    if (!track.downSeen) return FALSE;
    return *elapsed > RELEASE_FLOOR && *elapsed < releaseInterval;
}

static INT Sign(SHORT value) { return (value > 0) - (value < 0); }

BOOL WheelDeltasDiffer(SHORT delta, SHORT lastDelta) {
    // An ordinary wheel moves in whole notches of 120, and a worn one
    // bounces back by a notch or jumps by two: any change is suspect.  A
    // high-resolution wheel or a touchpad sends parts of a notch that vary
    // from one event to the next; among those only a reversal is.
    if (delta % WHEEL_DELTA != 0 || lastDelta % WHEEL_DELTA != 0)
        return Sign(delta) != Sign(lastDelta);
    return delta != lastDelta;
}

BOOL WheelFilterSwallows(HookState& state, DWORD now, SHORT delta, INT scrollInterval) {
    LONG elapsed = ElapsedTicks(now, state.lastWheelTick);
    state.lastWheelTick = now;
    BOOL first = !state.wheelSeen;
    state.wheelSeen = TRUE;
    // Only a notch that differs from the last one let through is a suspect;
    // the remembered delta stays, so a burst of reversals is swallowed whole.
    if (!first && WheelDeltasDiffer(delta, state.lastWheelDelta) && elapsed < scrollInterval)
        return TRUE;
    state.lastWheelDelta = delta;
    return FALSE;
}
