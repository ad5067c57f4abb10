// The settings window's decisions, free of windows and files: the form it
// edits, the range each typed number must keep, the exclusion list's
// entries as the form holds them, and the INI edits that write the form.
#pragma once

#include <windows.h>

#include "config/ini_edit_logic.h"
#include "config/settings.h"

// The form is a copy of the settings record: the window shows and changes
// its fields, the hotkeys as the virtual keys the loader maps them to, the
// exclusion list as the section's lines, NUL-terminated one after the
// other (exclusionLength units, the closing NUL not counted).
typedef Settings OptionsForm;

// The form as the window opens it: the record as loaded, its exclusion
// text cut to whole entries, with a closing NUL.
void FormFromSettings(const Settings& record, OptionsForm& form);

// --- numbers the user types --------------------------------------------------------

struct OptionsRange {
    INT Settings::*field;
    INT least;
    INT most;
    UINT nameId;     // the field's name in the refusal
    UINT controlId;  // the field in the window
};

extern const OptionsRange optionsRanges[];
extern const int optionsRangeCount;

// The first field whose value lies outside its range, or NULL when every
// one fits.
const OptionsRange* FirstFieldOutOfRange(const OptionsForm& form);

// --- the keys, as the window names them --------------------------------------------

// The INI code of a hotkey's virtual key (1 Alt, 2 Ctrl, 3 Shift, 4 Win,
// 5 right button, 6 left button); 1 for any other key.
INT HotkeyCode(INT virtualKey);

// The choices of each key list, in the order shown: the volume key has
// all six, the gesture key the first four (a mouse button cannot start a
// gesture drawn with the right button).
enum { VOLUME_KEY_CHOICES = 6, GESTURE_KEY_CHOICES = 4 };

// The list's index of a virtual key, and the virtual key of an index.
INT KeyChoiceOf(INT virtualKey);
INT KeyOfChoice(INT choice);

// --- the exclusion list --------------------------------------------------------------

// The section's lines as the profile reader hands them hold at most this
// many units, so that a full section can be told from a cut one.
enum { EXCLUSION_SECTION_LIMIT = EXCLUSION_CAPACITY - 3 };

INT FormExclusionCount(const OptionsForm& form);
// The `index`-th entry, or NULL.
const WCHAR* FormExclusionAt(const OptionsForm& form, INT index);

enum ExclusionAddResult {
    EXCLUSION_ADDED,
    EXCLUSION_LISTED,    // listed already (A to Z folded)
    EXCLUSION_BAD_NAME,  // no bare file name
    EXCLUSION_FULL,      // the section would not fit what the loader reads
};

// `typed` without the blanks around it, into `name`; FALSE when that is no
// bare file name of a program.
BOOL ProgramNameOf(const WCHAR* typed, WCHAR (&name)[MAX_PATH]);

// Adds `name` (blanks around it dropped) as the list's last entry.
ExclusionAddResult AddFormExclusion(OptionsForm& form, const WCHAR* name);
// Removes the `index`-th entry; FALSE when there is none.
BOOL RemoveFormExclusion(OptionsForm& form, INT index);

// --- writing the form ------------------------------------------------------------------

// Every key the window writes, and each exclusion entry added or removed.
enum {
    OPTIONS_KEY_CAPACITY = 32,
    OPTIONS_LINE_CAPACITY = 40,
    OPTIONS_EDIT_CAPACITY = OPTIONS_KEY_CAPACITY + EXCLUSION_CAPACITY,
};

struct OptionsEdits {
    WCHAR lines[OPTIONS_KEY_CAPACITY][OPTIONS_LINE_CAPACITY];
    IniEdit edits[OPTIONS_EDIT_CAPACITY];
    INT count;
};

// The edits that make the file hold `form`: a "key=value" line for every
// setting the window shows (hotkeys as their codes); the entries of
// `loaded` (the form as the file held it) that the form no longer lists
// go, the form's entries are added unless listed.  Entries added to the
// file by hand meanwhile stay.  Not written: the tray icon's switch and
// the debug switch, which the window does not show.  The edits point into
// `form` and `loaded`, which must outlive them.
void BuildOptionsEdits(const OptionsForm& form, const OptionsForm& loaded, OptionsEdits& out);

// --- a file changed behind the window ----------------------------------------------------

// What the file held when the form was read from it.
struct IniStamp {
    BOOL exists;
    DWORD size;
    DWORD hash;
};

IniStamp StampOfBytes(BOOL exists, const BYTE* bytes, DWORD size);
BOOL SameStamp(const IniStamp& a, const IniStamp& b);

// --- the windows offered for the exclusion list -------------------------------------------

// TRUE for a window the user sees as a program's window: visible, top-level
// and unowned, no tool window, with a title, of another process.
BOOL IsPickableWindow(DWORD style, DWORD exStyle, BOOL owned, INT titleLength, BOOL ownProcess);
