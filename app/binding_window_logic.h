// What the gesture bindings window writes for the choices made in it: the
// section that holds the binding (every program, or one program) and the
// line "arrows=value".  Also the chord a key press in its key field stands
// for.  Free of windows and files.
#pragma once

#include <windows.h>

#include "gesture/binding_logic.h"
#include "gesture/chord_logic.h"

// The app keys the window offers by readable name, in the order of its list.
struct AppKeyChoice {
    const WCHAR* chordName;  // as a binding value holds it: "BrowserBack"
    UINT nameId;             // the string resource naming it
};
extern const AppKeyChoice appKeyChoices[];
extern const INT appKeyChoiceCount;

// What a row of the action list stands for (its item data): an action number
// of the table, CHOICE_APP_KEY + an index of appKeyChoices, or the chord of
// the key field.
enum {
    CHOICE_NONE = -1,
    CHOICE_APP_KEY = 1000,
    CHOICE_KEY = 2000,
};

// Which programs a binding applies to.
enum BindingScope {
    SCOPE_EVERY_PROGRAM,     // section "鼠标手势"
    SCOPE_RECORDED_PROGRAM,  // the program under the recorded gesture
    SCOPE_NAMED_PROGRAM,     // a program name the user typed
};

// "鼠标手势:" and an executable's file name.
enum { SECTION_NAME_CAPACITY = 8 + MAX_PATH };

// TRUE when `name` can stand for a program in a section's name: an
// executable's bare file name, not empty, without a path (\ / :), without
// the characters no file name holds, and without "]" or a line break, which
// would break the section's line.
BOOL IsProgramName(const WCHAR* name);

// The section of the bindings for `program`: "鼠标手势" for NULL or an empty
// name, "鼠标手势:" + program otherwise.
void FormatBindingSection(const WCHAR* program, WCHAR (&section)[SECTION_NAME_CAPACITY]);

// Reads a section's name: TRUE for a section of bindings, with `program`
// NULL for "鼠标手势" itself and the name after the colon for a program's.
BOOL ProgramOfSection(const WCHAR* section, const WCHAR** program);

// Everything the window knows when Save is pressed.
struct BindingChoice {
    const WCHAR* arrows;           // the recorded or chosen gesture
    INT choice;                    // CHOICE_NONE, an action number, CHOICE_APP_KEY + i, CHOICE_KEY
    const WCHAR* commandLine;      // for ACTION_LAUNCH
    const WCHAR* chordText;        // the key field, for CHOICE_KEY
    BindingScope scope;
    const WCHAR* recordedProgram;  // the executable under the recorded gesture, or ""
    const WCHAR* typedProgram;     // for SCOPE_NAMED_PROGRAM, blanks around it ignored
};

enum ChoiceProblem {
    CHOICE_OK,
    CHOICE_NO_ACTION,             // nothing chosen in the list
    CHOICE_NO_ARROWS,             // nothing recorded
    CHOICE_NO_COMMAND,            // the command line is empty or two lines
    CHOICE_COMMAND_TOO_LONG,
    CHOICE_COMMAND_NUMBER,        // it would be read as an action number
    CHOICE_NO_CHORD,              // no keys pressed in the key field, or none of ours
    CHOICE_NO_RECORDED_PROGRAM,   // no gesture recorded over a known program
    CHOICE_BAD_PROGRAM_NAME,      // the typed name is no bare file name
};

// The section and line that `choice` saves.  Anything but CHOICE_OK leaves
// both empty.  A chord is written as FormatChord spells it.
ChoiceProblem FormatBindingChoice(const BindingChoice& choice,
                                  WCHAR (&section)[SECTION_NAME_CAPACITY],
                                  WCHAR (&line)[BINDING_LINE_CAPACITY]);

// The key field: Tab and Shift+Tab, and Enter and Esc pressed alone, keep
// their meaning in the window (move on, save, close); with Ctrl, Alt or Win
// they are chords like every other key press.  `modifiers` holds CHORD_*
// bits.
BOOL KeyLeavesKeyField(WORD virtualKey, UINT modifiers);

// The chord text of a key press in the key field: FALSE for a modifier key
// pressed alone or a key that no chord names.
BOOL ChordOfKeyPress(WORD virtualKey, UINT modifiers, WCHAR (&text)[CHORD_TEXT_CAPACITY]);

// What a stored binding value stands for, as the action list shows it:
// CHOICE_APP_KEY + i for one of the app keys, CHOICE_KEY for any other
// chord (`chordText` then points at it within `value`), the action number
// the profile reader takes, ACTION_LAUNCH for a command line, CHOICE_NONE for
// an empty value (the gesture turned off) or a number that is no action.
INT ChoiceOfValue(const WCHAR* value, const WCHAR** chordText);
