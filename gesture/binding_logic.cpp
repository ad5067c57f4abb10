#include "gesture/binding_logic.h"

const WCHAR gestureSection[] = L"鼠标手势";

static BOOL IsArrow(WCHAR c) {
    for (int code = DIRECTION_UP; code <= DIRECTION_UP_LEFT; ++code) {
        if (DirectionArrows[code][0] == c) return TRUE;
    }
    return FALSE;
}

BOOL IsArrowText(const WCHAR* text) {
    INT length = 0;
    for (; text[length] != L'\0'; ++length) {
        if (!IsArrow(text[length])) return FALSE;
    }
    return length > 0 && length < GESTURE_TEXT_CAPACITY;
}

static BOOL IsBlank(WCHAR c) { return c == L' ' || c == L'\t'; }

static INT DigitValue(WCHAR c, INT base) {
    INT value = c >= L'0' && c <= L'9'   ? c - L'0'
                : c >= L'a' && c <= L'f' ? c - L'a' + 10
                : c >= L'A' && c <= L'F' ? c - L'A' + 10
                                         : 99;
    return value < base ? value : -1;
}

INT LeadingNumber(const WCHAR* value) {
    while (IsBlank(*value)) ++value;
    BOOL negative = *value == L'-';
    if (*value == L'-' || *value == L'+') ++value;
    INT base = 10;
    if (value[0] == L'0' && (value[1] == L'x' || value[1] == L'X') && DigitValue(value[2], 16) >= 0) {
        base = 16;
        value += 2;
    }
    // Unsigned arithmetic wraps as the reader's does; only zero or not
    // matters to the callers.
    UINT number = 0;
    for (INT digit; (digit = DigitValue(*value, base)) >= 0; ++value)
        number = number * base + static_cast<UINT>(digit);
    return static_cast<INT>(negative ? 0u - number : number);
}

BindingProblem FormatBindingLine(const WCHAR* arrows, INT action, const WCHAR* commandLine,
                                 WCHAR (&line)[BINDING_LINE_CAPACITY]) {
    line[0] = L'\0';
    if (!IsArrowText(arrows)) return BINDING_NO_ARROWS;
    if (FindGestureAction(action) == NULL) return BINDING_NO_ACTION;
    if (action != ACTION_LAUNCH) {
        wsprintfW(line, L"%s=%d", arrows, action);
        return BINDING_OK;
    }
    while (IsBlank(*commandLine)) ++commandLine;
    INT length = lstrlenW(commandLine);
    while (length > 0 && IsBlank(commandLine[length - 1])) --length;
    if (length == 0) return BINDING_NO_COMMAND;
    if (length >= COMMAND_LINE_CAPACITY) return BINDING_COMMAND_TOO_LONG;
    for (INT i = 0; i < length; ++i) {
        // One line of the file: a break would start another.
        if (commandLine[i] == L'\r' || commandLine[i] == L'\n') return BINDING_NO_COMMAND;
    }
    if (LeadingNumber(commandLine) != 0) return BINDING_COMMAND_NUMBER;
    INT arrowsLength = lstrlenW(arrows);
    lstrcpyW(line, arrows);
    line[arrowsLength] = L'=';
    lstrcpynW(line + arrowsLength + 1, commandLine, length + 1);
    return BINDING_OK;
}

BOOL SplitBindingLine(const WCHAR* line, WCHAR (&arrows)[GESTURE_TEXT_CAPACITY],
                      const WCHAR** value) {
    INT equals = 0;
    while (line[equals] != L'\0' && line[equals] != L'=') ++equals;
    if (line[equals] != L'=') return FALSE;
    INT first = 0, last = equals;
    while (first < last && IsBlank(line[first])) ++first;
    while (last > first && IsBlank(line[last - 1])) --last;
    if (last - first >= GESTURE_TEXT_CAPACITY) return FALSE;
    lstrcpynW(arrows, line + first, last - first + 1);
    if (!IsArrowText(arrows)) return FALSE;
    const WCHAR* rest = line + equals + 1;
    while (IsBlank(*rest)) ++rest;
    *value = rest;
    return TRUE;
}
