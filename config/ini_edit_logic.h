// Edits of an INI file's text that keep everything else as it is: every
// other line, comment, blank line and section, in its order.  Free of files
// and of allocation: the caller hands the output buffer.
#pragma once

#include <windows.h>

// One edit within `section`:
// - `key` NULL: `line` is added as the section's last line (a bare line, as
//   the exclusion list holds them), unless a line of the section is `line`
//   already (A to Z folded, blanks around it aside);
// - `key` set, `line` set: the first line whose key is `key` becomes `line`,
//   later lines of that key go; with none, `line` is added as the last line;
// - `key` set, `line` NULL: every line whose key is `key` goes;
// - `key` NULL, `line` set, `removeLine` set: every line of the section
//   that is `line` (A to Z folded, blanks around it aside) goes.
// An added line goes after the section's last non-blank line; a file
// without the section gets it appended at its end.  A line that is already
// as the edit would write it is no change.
struct IniEdit {
    const WCHAR* section;
    const WCHAR* key;
    const WCHAR* line;
    // With `key` NULL and a limit: the line is added only while the
    // section's lines as the profile reader returns them (each non-blank
    // line without the blanks around it, with its NUL) take at most this
    // many units with it.  0: no limit.
    INT sectionLimit = 0;
    // Made only in the rewrite that creates the file: the lines a new file
    // starts with.  A file that exists, even one of zero bytes, is the
    // user's (the program never leaves an empty one, since it writes aside
    // and moves the whole file over), and it is not given them.
    BOOL newFileOnly = FALSE;
    BOOL removeLine = FALSE;
};

// Copies into `kept` (room for `count`) the edits of `edits` that apply to
// the file, which exists or not as `fileExists` says, in their order;
// returns how many.
INT EditsForFile(const IniEdit* edits, INT count, BOOL fileExists, IniEdit* kept);

// Room the edited text of `length` units can need.
INT EditedIniCapacity(INT length, const IniEdit& edit);
INT EditedIniCapacity(INT length, const IniEdit* edits, INT count);

// Writes the edited `text` (`length` units, no byte-order mark) into `out`
// and returns its length, or -1 when it does not fit `capacity` units.
// `*changed` tells whether a line was added, replaced or removed.
INT EditIniText(const WCHAR* text, INT length, const IniEdit& edit, WCHAR* out, INT capacity,
                BOOL* changed);

// The same for `count` edits, applied in turn, each to the text the one
// before left: keys added to one section come in the order of the edits.
// `scratch` holds as many units as `out`; `*changed` tells whether any edit
// changed the text.
INT EditIniTexts(const WCHAR* text, INT length, const IniEdit* edits, INT count, WCHAR* out,
                 WCHAR* scratch, INT capacity, BOOL* changed);

// TRUE when the line `text[0..length)` has the key `key`: the text before
// its first "=", without the blanks around it, equals `key` (A to Z folded).
BOOL IniLineHasKey(const WCHAR* text, INT length, const WCHAR* key);
