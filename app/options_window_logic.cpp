#include "app/options_window_logic.h"

#include <stddef.h>
#include <string.h>

#include "app/binding_window_logic.h"
#include "config/settings_map.h"
#include "platform/text_compare.h"
#include "res/resource.h"

// The window refuses what would make a filter or the wheel misbehave:
// an interval past a second swallows real clicks, a negative one turns
// the filter off unseen; a multiplier above 33 would be read back from the
// file as 1; 50 volume steps already sweep the whole range.
const OptionsRange optionsRanges[] = {
    {&Settings::clickInterval, 0, 1000, IDS_OPT_NAME_CLICK_INTERVAL, IDC_OPT_CLICK_INTERVAL},
    {&Settings::releaseInterval, 0, 1000, IDS_OPT_NAME_RELEASE_INTERVAL,
     IDC_OPT_RELEASE_INTERVAL},
    {&Settings::scrollInterval, 0, 1000, IDS_OPT_NAME_SCROLL_INTERVAL, IDC_OPT_SCROLL_INTERVAL},
    {&Settings::wheelMultiplier, 1, MULTIPLIER_MOST, IDS_OPT_NAME_MULTIPLIER, IDC_OPT_MULTIPLIER},
    {&Settings::volumeSteps, 0, 50, IDS_OPT_NAME_VOLUME_STEPS, IDC_OPT_VOLUME_STEPS},
};
const int optionsRangeCount = ARRAYSIZE(optionsRanges);

namespace {

BOOL IsBlank(WCHAR c) { return c == L' ' || c == L'\t'; }

// Calls `visit(entry, length)` for each entry of a section text; stops
// when it returns FALSE.  An entry is a string whose NUL lies within the
// first `length` units.
template <typename Visit>
void ForEachEntry(const WCHAR* text, INT length, Visit visit) {
    for (INT at = 0; at < length;) {
        INT end = at;
        while (end < length && text[end] != L'\0') ++end;
        if (end >= length) return;  // cut off before its NUL: no entry
        if (end > at && !visit(text + at, end - at)) return;
        at = end + 1;
    }
}

BOOL FormLists(const OptionsForm& form, const WCHAR* name) {
    BOOL found = FALSE;
    ForEachEntry(form.exclusionText, form.exclusionLength, [&](const WCHAR* entry, INT) {
        found = EqualsIgnoringAsciiCase(entry, name);
        return !found;
    });
    return found;
}

// Which keys the window writes: not the icon's switch, which only the
// tray menu offers, nor the debug switch, which only the file does.
BOOL WindowWritesKey(const IniKey& row) {
    return row.fieldOffset != offsetof(Settings, showIcon) &&
           row.fieldOffset != offsetof(Settings, debugMode);
}

}  // namespace

void FormFromSettings(const Settings& record, OptionsForm& form) {
    form = record;
    // Whole entries only, comments left to the file; the text ends with
    // the extra NUL the section format has.
    INT used = 0;
    ForEachEntry(record.exclusionText, record.exclusionLength, [&](const WCHAR* entry, INT length) {
        if (entry[0] == L';' || used + length + 2 > EXCLUSION_CAPACITY) return TRUE;
        memcpy(form.exclusionText + used, entry, (length + 1) * sizeof(WCHAR));
        used += length + 1;
        return TRUE;
    });
    form.exclusionText[used] = L'\0';
    form.exclusionLength = used;
}

const OptionsRange* FirstFieldOutOfRange(const OptionsForm& form) {
    for (const OptionsRange& range : optionsRanges) {
        INT value = form.*(range.field);
        if (value < range.least || value > range.most) return &range;
    }
    return NULL;
}

INT HotkeyCode(INT virtualKey) {
    switch (virtualKey) {
    case VK_CONTROL: return 2;
    case VK_SHIFT: return 3;
    case VK_LWIN: return 4;
    case VK_RBUTTON: return 5;
    case VK_LBUTTON: return 6;
    default: return 1;
    }
}

INT KeyChoiceOf(INT virtualKey) { return HotkeyCode(virtualKey) - 1; }

INT KeyOfChoice(INT choice) { return StoredValue(KIND_VOLUME_HOTKEY, choice + 1); }

INT FormExclusionCount(const OptionsForm& form) {
    INT count = 0;
    ForEachEntry(form.exclusionText, form.exclusionLength, [&](const WCHAR*, INT) {
        ++count;
        return TRUE;
    });
    return count;
}

const WCHAR* FormExclusionAt(const OptionsForm& form, INT index) {
    const WCHAR* found = NULL;
    INT at = 0;
    ForEachEntry(form.exclusionText, form.exclusionLength, [&](const WCHAR* entry, INT) {
        if (at++ == index) found = entry;
        return found == NULL;
    });
    return found;
}

BOOL ProgramNameOf(const WCHAR* typed, WCHAR (&name)[MAX_PATH]) {
    while (IsBlank(*typed)) ++typed;
    INT length = lstrlenW(typed);
    while (length > 0 && IsBlank(typed[length - 1])) --length;
    name[0] = L'\0';
    if (length == 0 || length >= MAX_PATH) return FALSE;
    memcpy(name, typed, length * sizeof(WCHAR));
    name[length] = L'\0';
    return IsProgramName(name);
}

ExclusionAddResult AddFormExclusion(OptionsForm& form, const WCHAR* name) {
    WCHAR trimmed[MAX_PATH];
    if (!ProgramNameOf(name, trimmed)) return EXCLUSION_BAD_NAME;
    INT length = lstrlenW(trimmed);
    if (FormLists(form, trimmed)) return EXCLUSION_LISTED;
    if (form.exclusionLength + length + 1 > EXCLUSION_SECTION_LIMIT) return EXCLUSION_FULL;
    memcpy(form.exclusionText + form.exclusionLength, trimmed, (length + 1) * sizeof(WCHAR));
    form.exclusionLength += length + 1;
    form.exclusionText[form.exclusionLength] = L'\0';
    return EXCLUSION_ADDED;
}

BOOL RemoveFormExclusion(OptionsForm& form, INT index) {
    const WCHAR* entry = FormExclusionAt(form, index);
    if (entry == NULL) return FALSE;
    INT at = static_cast<INT>(entry - form.exclusionText);
    INT size = lstrlenW(entry) + 1;
    // The rest, with the closing NUL, moves up over it.
    memmove(form.exclusionText + at, form.exclusionText + at + size,
            (form.exclusionLength - at - size + 1) * sizeof(WCHAR));
    form.exclusionLength -= size;
    return TRUE;
}

void BuildOptionsEdits(const OptionsForm& form, const OptionsForm& loaded, OptionsEdits& out) {
    out.count = 0;
    INT lines = 0;
    for (int i = 0; i < iniKeyCount && lines < OPTIONS_KEY_CAPACITY; ++i) {
        const IniKey& row = iniKeys[i];
        if (!WindowWritesKey(row)) continue;
        INT value = GetField(form, row);
        if (row.kind == KIND_VOLUME_HOTKEY || row.kind == KIND_GESTURE_HOTKEY)
            value = HotkeyCode(value);
        // user32's formatter, as the save writes its switches.
        wsprintfW(out.lines[lines], L"%s=%d", row.key, static_cast<int>(value));
        IniEdit edit = {row.section, row.key, out.lines[lines]};
        out.edits[out.count++] = edit;
        ++lines;
    }
    // Removals first, so that the additions' room is counted without them.
    ForEachEntry(loaded.exclusionText, loaded.exclusionLength, [&](const WCHAR* entry, INT) {
        if (FormLists(form, entry) || out.count >= OPTIONS_EDIT_CAPACITY) return TRUE;
        IniEdit edit = {exclusionSection, NULL, entry};
        edit.removeLine = TRUE;
        out.edits[out.count++] = edit;
        return TRUE;
    });
    ForEachEntry(form.exclusionText, form.exclusionLength, [&](const WCHAR* entry, INT) {
        if (out.count >= OPTIONS_EDIT_CAPACITY) return FALSE;
        IniEdit edit = {exclusionSection, NULL, entry};
        edit.sectionLimit = EXCLUSION_SECTION_LIMIT;
        out.edits[out.count++] = edit;
        return TRUE;
    });
}

IniStamp StampOfBytes(BOOL exists, const BYTE* bytes, DWORD size) {
    // FNV-1a: any edit of the file, even one that keeps its size, changes it.
    DWORD hash = 2166136261u;
    for (DWORD i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 16777619u;
    IniStamp stamp = {exists, size, hash};
    return stamp;
}

BOOL SameStamp(const IniStamp& a, const IniStamp& b) {
    return a.exists == b.exists && a.size == b.size && a.hash == b.hash;
}

BOOL IsPickableWindow(DWORD style, DWORD exStyle, BOOL owned, INT titleLength, BOOL ownProcess) {
    if (ownProcess || titleLength <= 0 || !(style & WS_VISIBLE)) return FALSE;
    if (exStyle & WS_EX_TOOLWINDOW) return FALSE;
    // An owned window is a program's dialog, unless it asks for a taskbar
    // button of its own.
    return !owned || (exStyle & WS_EX_APPWINDOW) != 0;
}
