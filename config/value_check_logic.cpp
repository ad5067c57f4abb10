#include "config/value_check_logic.h"

static BOOL IsDigitOfBase(WCHAR c, int base) {
    if (base == 16)
        return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
    return c >= L'0' && c < L'0' + base;
}

BOOL ProfileTextReadsAsNumber(const WCHAR* text) {
    if (text[0] == L'\0') return TRUE;  // no value: the default
    const WCHAR* at = text;
    // The converter skips every control character and blank before the
    // number, not only spaces; a no-break or ideographic space is no blank.
    while (*at != L'\0' && *at <= L' ') ++at;
    if (*at == L'+' || *at == L'-') ++at;
    int base = 10;
    if (at[0] == L'0') {
        // Lower-case prefixes only: "0X1f" is the number 0 followed by
        // text, and the reader gives 0 for it, as for "0x" alone.
        if (at[1] == L'x') base = 16;
        else if (at[1] == L'o') base = 8;
        else if (at[1] == L'b') base = 2;
        if (base != 10) {
            at += 2;
            return IsDigitOfBase(*at, base);
        }
        return TRUE;
    }
    // ASCII digits alone: a full-width "１" reads as 0.
    return IsDigitOfBase(*at, 10);
}

// Appends `count` units of `part` when they fit with the NUL; FALSE, and
// nothing appended, when they do not.
static BOOL AppendWhole(WCHAR* text, INT capacity, INT& length, const WCHAR* part, INT count) {
    if (length + count >= capacity) return FALSE;
    for (INT i = 0; i < count; ++i) text[length + i] = part[i];
    length += count;
    text[length] = L'\0';
    return TRUE;
}

// "\n[section] key=value" for one value, cut as UNREADABLE_VALUE_SHOWN says.
static INT ReportLine(const UnreadableValue& row, WCHAR (&line)[2 * UNREADABLE_VALUE_CAPACITY + 80]) {
    INT length = 0;
    const INT room = static_cast<INT>(sizeof line / sizeof line[0]) - 1;
    const WCHAR* parts[] = {L"\n[", row.section, L"] ", row.key, L"="};
    for (const WCHAR* part : parts)
        for (const WCHAR* c = part; *c != L'\0' && length < room; ++c) line[length++] = *c;
    INT valueLength = lstrlenW(row.value);
    INT shown = valueLength <= UNREADABLE_VALUE_SHOWN ? valueLength : UNREADABLE_VALUE_SHOWN - 1;
    for (INT i = 0; i < shown && length < room; ++i) line[length++] = row.value[i];
    if (shown < valueLength && length < room) line[length++] = L'…';
    line[length] = L'\0';
    return length;
}

INT ComposeUnreadableReport(const WCHAR* lead, const UnreadableValue* values, INT count,
                            WCHAR* text, INT capacity) {
    if (capacity <= 0) return 0;
    lstrcpynW(text, lead, capacity);
    INT length = lstrlenW(text);
    static const WCHAR more[] = L"\n…";
    const INT moreLength = static_cast<INT>(sizeof more / sizeof more[0]) - 1;
    for (INT i = 0; i < count; ++i) {
        WCHAR line[2 * UNREADABLE_VALUE_CAPACITY + 80];
        INT lineLength = ReportLine(values[i], line);
        // The last line needs only its own room; any other also leaves
        // room for the "…" that would follow it.
        INT needed = lineLength + (i + 1 < count ? moreLength : 0);
        if (length + needed >= capacity) {
            AppendWhole(text, capacity, length, more, moreLength);
            break;
        }
        AppendWhole(text, capacity, length, line, lineLength);
    }
    return length;
}
