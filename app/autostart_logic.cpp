/*
 * Decides whether a stored Run value names this executable, bare or quoted and ignoring ASCII
 * case; builds the value to store; and tests a path for "Temp".
 */
#include "app/autostart_logic.h"

#include <wchar.h>

#include "platform/text_compare.h"

BOOL AutostartValueMatches(const WCHAR* value, const WCHAR* exePath) {
    if (EqualsIgnoringAsciiCase(value, exePath)) return TRUE;
    WCHAR quoted[AUTOSTART_VALUE_CAPACITY];
    size_t length = wcslen(exePath);
    // Two quotes, the path and the terminating zero need length + 3 units, so a 1023-unit path
    // needs exactly 1026.
    if (length + 3 > AUTOSTART_VALUE_CAPACITY) return FALSE;
    quoted[0] = L'"';
    wmemcpy(quoted + 1, exePath, length);
    quoted[length + 1] = L'"';
    quoted[length + 2] = L'\0';
    return EqualsIgnoringAsciiCase(value, quoted);
}

BOOL FormatAutostartValue(const WCHAR* exePath, WCHAR (&value)[AUTOSTART_VALUE_CAPACITY]) {
    size_t length = wcslen(exePath);
    // At most 1023 units, so the quoted form with its zero needs at most 1026.
    if (length == 0 || length >= AUTOSTART_PATH_CAPACITY) return FALSE;
    if (wcschr(exePath, L' ') == NULL) {
        wmemcpy(value, exePath, length + 1);
        return TRUE;
    }
    value[0] = L'"';
    wmemcpy(value + 1, exePath, length);
    value[length + 1] = L'"';
    value[length + 2] = L'\0';
    return TRUE;
}

// wcsstr compares case-sensitively, so "TEMP" or "temp" alone does not match.
BOOL IsTemporaryFolderPath(const WCHAR* exePath) { return wcsstr(exePath, L"Temp") != NULL; }
