// Whether the program in front is a full-screen one (a game, a 3D or CAD
// program in full screen, a slide show), decided from what the desktop
// shows, so that the mouse hook can leave such a program's input alone.
#pragma once

#include <windows.h>

// SHQueryUserNotificationState's answers that mean a full-screen program
// (shellapi.h names them QUNS_*; XP's headers lack them).
enum {
    NOTIFICATION_STATE_UNKNOWN = 0,         // no such call, or it failed
    NOTIFICATION_STATE_DIRECT3D = 3,        // a Direct3D program in exclusive full screen
    NOTIFICATION_STATE_PRESENTATION = 4,    // presentation mode
};

// What the desktop shows at one moment.
struct FullScreenView {
    BOOL hasFront;          // a visible, not minimised window is in front
    BOOL frontIsShell;      // it is the desktop (Progman, WorkerW), the shell's
                            // own window, or one of this program's
    BOOL frontClickThrough; // layered and transparent to the mouse: an
                            // overlay drawn over other programs, not one
    BOOL frontFramedMaximised;  // maximised with a caption: an ordinary window,
                                // whose taskbar stays in sight
    RECT front;             // the front window's rectangle
    RECT monitor;           // the rectangle of the monitor it is on (the
                            // primary one when no window is in front)
    INT notification;       // SHQueryUserNotificationState, or UNKNOWN
    RECT clip;              // GetClipCursor
    RECT virtualScreen;     // all monitors together
};

struct FullScreenVerdict {
    BOOL fullScreen;
    BOOL direct3d;          // the system itself reports a Direct3D full screen
    RECT area;              // where input is left alone: that monitor
};

FullScreenVerdict JudgeFullScreen(const FullScreenView& view);

// TRUE when `outer` holds all of `inner`.
BOOL RectCovers(const RECT& outer, const RECT& inner);
