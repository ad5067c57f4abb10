#include "input/hook_filters.h"

// A release that comes within this many milliseconds of its press is the
// switch's own make-and-break of an ordinary click, not a bounce: without the
// floor a quick click would lose its button-up.
static const LONG RELEASE_FLOOR = 2;

void InitHookState(HookState& state, DWORD now) {
    if (state.initialised) return;
    state.initialised = TRUE;
    for (int i = 0; i < BUTTON_COUNT; ++i) state.buttons[i].lastDownTick = now;
    state.wheel.lastTick = now;
    state.tilt.lastTick = now;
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

BOOL WheelFilterSwallows(WheelTrack& track, FilterCounts& counts, DWORD now, SHORT delta,
                         INT scrollInterval) {
    LONG elapsed = ElapsedTicks(now, track.lastTick);
    track.lastTick = now;
    BOOL first = !track.seen;
    track.seen = TRUE;
    // Only a notch that differs from the last one let through is a suspect;
    // the remembered delta stays, so a burst of reversals is swallowed whole.
    if (!first && WheelDeltasDiffer(delta, track.lastDelta) && elapsed < scrollInterval) {
        ++counts.wheel;
        return TRUE;
    }
    track.lastDelta = delta;
    return FALSE;
}

BOOL HoldRelease(HookState& state, HookButton button, DWORD now, POINT pt, INT releaseInterval,
                 LONG* elapsed) {
    if (!ReleaseFilterSwallows(state, button, now, releaseInterval, elapsed)) return FALSE;
    HeldRelease& held = state.held[button];
    if (held.held && held.pressWaits) {
        // A second quick release before the first went out: the press that
        // waits behind the first and this release vanish as a pair, and the
        // first release still goes out, so the window keeps one of each.
        held.pressWaits = FALSE;
        ++state.counts.releases;
        return TRUE;
    }
    held.held = TRUE;
    held.pressWaits = FALSE;
    held.tick = now;
    held.pt = pt;
    return TRUE;
}

// A press within the release interval of the held release shows that the
// release was the switch bouncing open in the middle of one press.
static BOOL HoldIsOver(const HeldRelease& held, DWORD now, INT releaseInterval) {
    return ElapsedTicks(now, held.tick) >= releaseInterval;
}

PressVerdict FilterPress(HookState& state, HookButton button, DWORD now, POINT pt,
                         BOOL clickFilter, INT clickInterval, INT releaseInterval, LONG* elapsed) {
    *elapsed = 0;
    BOOL clickBounce =
        clickFilter && ClickFilterSwallows(state, button, now, clickInterval, elapsed);
    HeldRelease& held = state.held[button];
    PressVerdict verdict = clickBounce ? PRESS_CLICK_BOUNCE : PRESS_PASS;
    if (held.held && !held.pressWaits) {
        if (!HoldIsOver(held, now, releaseInterval)) {
            held.held = FALSE;
            ++state.counts.releases;
            if (!clickBounce) verdict = PRESS_RELEASE_BOUNCE;
        } else if (!clickBounce) {
            // The hold is over but the release has not gone out yet: the
            // press must not overtake it, or the window would see two
            // presses and then one release.
            held.pressWaits = TRUE;
            held.pressPt = pt;
            verdict = PRESS_AFTER_RELEASE;
        }
    }
    if (verdict == PRESS_CLICK_BOUNCE || verdict == PRESS_RELEASE_BOUNCE) ++state.counts.clicks;
    return verdict;
}

BOOL TakeDueRelease(HookState& state, DWORD now, INT releaseInterval, HookButton* button,
                    HeldRelease* release) {
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        HeldRelease& held = state.held[i];
        if (!held.held || !(held.pressWaits || HoldIsOver(held, now, releaseInterval))) continue;
        *button = static_cast<HookButton>(i);
        *release = held;
        held.held = FALSE;
        held.pressWaits = FALSE;
        return TRUE;
    }
    return FALSE;
}

LONG NextReleaseDue(const HookState& state, DWORD now, INT releaseInterval) {
    LONG next = -1;
    for (int i = 0; i < BUTTON_COUNT; ++i) {
        const HeldRelease& held = state.held[i];
        if (!held.held) continue;
        LONG left = held.pressWaits ? 0 : releaseInterval - ElapsedTicks(now, held.tick);
        if (left < 0) left = 0;
        if (next < 0 || left < next) next = left;
    }
    return next;
}

LONG AbsoluteCoordinate(LONG pixel, LONG origin, LONG extent) {
    if (extent <= 0) return 0;
    // The system maps an absolute coordinate back as value * extent / 65536,
    // rounded down: the smallest value that lands on `pixel` is the one
    // rounded up here.
    LONGLONG value = (static_cast<LONGLONG>(pixel - origin) * 65536 + extent - 1) / extent;
    if (value < 0) value = 0;
    if (value > 65535) value = 65535;
    return static_cast<LONG>(value);
}
