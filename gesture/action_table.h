// The gesture actions as one table: the number a binding of section
// "鼠标手势" holds, the string that names it, whether it needs an ordinary
// target window, and the function that carries it out.  Free of windows and
// files: the binding window and the binding logic read the names and flags
// here, and the handlers are defined with the Win32 actions
// (gesture_actions.cpp), where the table itself is defined.
#pragma once

#include <windows.h>

enum {
    // The command line: the value of its binding is the line itself, read
    // as such whenever the profile reader takes it for 0.
    ACTION_LAUNCH = 0,
    COMMAND_LINE_CAPACITY = 255,  // 254 units and the NUL
};

// What an action works on.
struct ActionCall {
    const WCHAR* text;     // the arrows that chose it
    HWND target;           // the top-level window it is aimed at, or none
    const WCHAR* iniPath;  // the file that binds it
    const WCHAR* value;    // the binding's value (the command line of a launch)
    const WCHAR* section;  // the INI section that bound it
};

typedef void (*ActionHandler)(const ActionCall& call);

struct GestureAction {
    INT number;                // the value of a binding
    UINT nameId;               // the string resource naming it
    BOOL needsOrdinaryTarget;  // refused over the desktop, the taskbar, a hidden window
    ActionHandler handler;
};

// Every action, in the order of their numbers from 0.
extern const GestureAction gestureActions[];
extern const INT gestureActionCount;

// The row of action `number`, or none for a number that is no action.
const GestureAction* FindGestureAction(INT number);
