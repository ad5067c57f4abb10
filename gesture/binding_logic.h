// Bindings of gestures as the binding window writes them: the line
// "arrows=value" of section "鼠标手势", where the value is an action's
// number or a command line.  Free of windows and files.
#pragma once

#include <windows.h>

#include "gesture/action_table.h"
#include "gesture/gesture_logic.h"

enum {
    // The arrows, "=", a command line and the NUL.
    BINDING_LINE_CAPACITY = GESTURE_TEXT_CAPACITY + COMMAND_LINE_CAPACITY + 1,
};

extern const WCHAR gestureSection[];  // "鼠标手势"

// TRUE when `text` is 1 to 25 arrows of DirectionArrows and nothing else:
// a key of the section that a gesture can produce.
BOOL IsArrowText(const WCHAR* text);

// The integer the profile reader takes a value for: blanks, a sign, then a
// decimal or a 0x hexadecimal number; 0 when none.  A command line for which
// this is not 0 would run as an action.
INT LeadingNumber(const WCHAR* value);

enum BindingProblem {
    BINDING_OK,
    BINDING_NO_ARROWS,        // nothing recorded, or not a gesture's arrows
    BINDING_NO_COMMAND,       // the command-line action without a command line
    BINDING_COMMAND_TOO_LONG, // more than COMMAND_LINE_CAPACITY - 1 units
    BINDING_COMMAND_NUMBER,   // it would be read as an action number
    BINDING_NO_ACTION,        // not one of the actions
};

// Builds the line that binds `arrows` to `action`, one of the numbers of
// the action table, whose value is the action's number, or `commandLine` (blanks around it removed) for
// ACTION_LAUNCH.  Anything but BINDING_OK leaves `line` empty.
BindingProblem FormatBindingLine(const WCHAR* arrows, INT action, const WCHAR* commandLine,
                                 WCHAR (&line)[BINDING_LINE_CAPACITY]);

// Splits a line of the section as the section reader returns it
// ("key=value") into its key and its value, without the blanks around them.
// FALSE when the key is no arrow text (a setting such as "快捷键", a comment).
BOOL SplitBindingLine(const WCHAR* line, WCHAR (&arrows)[GESTURE_TEXT_CAPACITY],
                      const WCHAR** value);
