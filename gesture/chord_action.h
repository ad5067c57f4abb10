// Carries a key chord out on a gesture's target window: an app key as the
// window's WM_APPCOMMAND, any other chord typed with SendInput once the
// target's top-level window is in front.  Runs on the gesture action
// thread; it waits for other windows at most a few hundred milliseconds.
#pragma once

#include <windows.h>

#include "gesture/chord_logic.h"

enum ChordOutcome {
    CHORD_DONE,               // typed, or the command was handled
    CHORD_NO_WINDOW,          // no target at all
    CHORD_NOT_ORDINARY,       // the desktop, the taskbar, a hidden window...
    CHORD_NOT_IN_FRONT,       // the target did not come to the front: nothing typed
    CHORD_INPUT_REFUSED,      // SendInput took fewer events than planned
    CHORD_COMMAND_UNANSWERED, // the app command was refused or timed out
};

enum {
    // How long the app command may keep the action thread waiting.
    APP_COMMAND_TIMEOUT_MS = 200,
    // How long a target may take to come to the front after being asked.
    FOREGROUND_WAIT_MS = 150,
};

// Carries `chord` out on `target` (climbed to its top-level window).  The
// modifier keys the user holds at that moment are let go for the chord and
// pressed again after it (PlanChordKeys).
ChordOutcome CarryOutChord(const KeyChord& chord, HWND target);

// The debug print of an outcome: a literal with at most one %d.
const char* ChordOutcomeText(ChordOutcome outcome);
