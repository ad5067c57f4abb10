// Edits of an INI file's text that keep everything else as it is: every
// other line, comment, blank line and section, in its order.  Free of files
// and of allocation: the caller hands the output buffer.
#pragma once

#include <windows.h>

// One edit within `section`:
// - `key` NULL: `line` is added as the section's last line (a bare line, as
//   the exclusion list holds them);
// - `key` set, `line` set: the first line whose key is `key` becomes `line`,
//   later lines of that key go; with none, `line` is added as the last line;
// - `key` set, `line` NULL: every line whose key is `key` goes.
// An added line goes after the section's last non-blank line; a file
// without the section gets it appended at its end.
struct IniEdit {
    const WCHAR* section;
    const WCHAR* key;
    const WCHAR* line;
};

// Room the edited text of `length` units can need.
INT EditedIniCapacity(INT length, const IniEdit& edit);

// Writes the edited `text` (`length` units, no byte-order mark) into `out`
// and returns its length, or -1 when it does not fit `capacity` units.
// `*changed` tells whether a line was added, replaced or removed.
INT EditIniText(const WCHAR* text, INT length, const IniEdit& edit, WCHAR* out, INT capacity,
                BOOL* changed);

// TRUE when the line `text[0..length)` has the key `key`: the text before
// its first "=", without the blanks around it, equals `key` (A to Z folded).
BOOL IniLineHasKey(const WCHAR* text, INT length, const WCHAR* key);
