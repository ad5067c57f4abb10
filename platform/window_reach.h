// Whether a post or a send of ours reaches a window of another program.
// Two kinds of window take nothing from us: the XAML and WinUI hosts, which
// ignore posted input, and the windows of a program that runs at a higher
// integrity level (as administrator), to which the system drops whatever
// we post or send while still reporting success.
#pragma once

#include <windows.h>

#include "platform/window_reach_logic.h"

// The platform answers a test cannot arrange on a real desktop: the
// integrity level of this process and of another (INTEGRITY_NONE where the
// system has none, INTEGRITY_UNKNOWN when it cannot be read).  They point
// at the real queries.
struct WindowReachPlatform {
    DWORD (*ownIntegrity)(void);
    DWORD (*processIntegrity)(DWORD processId);
};
extern WindowReachPlatform windowReachPlatform;

// TRUE when the window or one of its ancestors is a XAML or WinUI host.
BOOL IgnoresPostedInput(HWND window);

// What one thread keeps between its questions: our own level and the
// answer for the last process asked about, so that a run of wheel notches
// over one program opens that process once.  Each thread that asks keeps a
// record of its own; both answers are read afresh when windowReachPlatform
// is given other calls (a test's).
struct ReachMemory {
    WindowReachPlatform askedOf;  // the calls that gave the kept answers
    DWORD ownLevel;
    DWORD processId;  // 0: none kept
    BOOL above;
};

// TRUE when the window's process runs above ours.
BOOL RunsAboveUs(HWND window, ReachMemory& memory);

// TRUE when a message we post or send to `window` can do anything there.
inline BOOL OurMessagesReach(HWND window, ReachMemory& memory) {
    return !IgnoresPostedInput(window) && !RunsAboveUs(window, memory);
}
