// Which INI values the profile reader cannot take a number from, and the
// report that names them, free of any file access.
#pragma once

#include <windows.h>

// TRUE when GetPrivateProfileIntW takes a number from `text`, a value as
// GetPrivateProfileStringW returns it (blanks around it and enclosing
// quotes already gone).  An empty value is readable: the key's default
// applies.  The reader converts as RtlUnicodeStringToInteger does with base
// 0: blanks, one sign, then a "0x", "0o" or "0b" prefix (lower case only)
// with at least one digit of that base, or at least one decimal digit.
// Whatever follows the digits is ignored, so "1x" and "1.5" read as 1 and
// are readable; "yes", "on", "- 1" and "0b2" give no digit and read as 0.
BOOL ProfileTextReadsAsNumber(const WCHAR* text);

// A value is shown whole up to this many characters; a longer one is cut
// and ends in "…".
enum { UNREADABLE_VALUE_SHOWN = 32, UNREADABLE_VALUE_CAPACITY = 64 };

// One key whose value did not read as a number, with the value as typed.
struct UnreadableValue {
    const WCHAR* section;
    const WCHAR* key;
    WCHAR value[UNREADABLE_VALUE_CAPACITY];
};

// Writes `lead` and then a line "[section] key=value" for each of the
// `count` values into `text` (`capacity` units with the NUL), and returns
// its length.  The lines follow in order while each fits whole, together
// with room for a last line "…" when more lines follow; once one does not,
// that "…" ends the text instead.  A lead that does not fit is cut.
INT ComposeUnreadableReport(const WCHAR* lead, const UnreadableValue* values, INT count,
                            WCHAR* text, INT capacity);
