#include "platform/full_screen_logic.h"

BOOL RectCovers(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

static BOOL RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

FullScreenVerdict JudgeFullScreen(const FullScreenView& view) {
    FullScreenVerdict verdict = {FALSE, FALSE, view.monitor};
    // The system's own word comes first: an exclusive Direct3D program may
    // not even have a window the size of the screen.
    if (view.notification == NOTIFICATION_STATE_DIRECT3D ||
        view.notification == NOTIFICATION_STATE_PRESENTATION) {
        verdict.fullScreen = TRUE;
        verdict.direct3d = view.notification == NOTIFICATION_STATE_DIRECT3D;
        return verdict;
    }
    // The desktop and the shell cover the monitor too, and are no program
    // to step aside for; neither is a window of ours, nor an overlay that
    // the mouse passes through to the programs below it.
    if (!view.hasFront || view.frontIsShell || view.frontClickThrough) return verdict;
    if (RectCovers(view.front, view.monitor) && !view.frontFramedMaximised) {
        verdict.fullScreen = TRUE;
        return verdict;
    }
    // A cursor confined within the window in front: a game or a remote
    // session that has taken the mouse, though it may be windowed.
    BOOL clipped = !RectEmpty(view.clip) && !RectCovers(view.clip, view.virtualScreen);
    if (clipped && RectCovers(view.front, view.clip)) verdict.fullScreen = TRUE;
    return verdict;
}
