#include "config/settings.h"

#include "config/ini_file.h"
#include "config/settings_map.h"
#include "config/starter_bindings.h"

Settings settings;

BOOL IniPath(WCHAR (&path)[MAX_PATH]) {
    WCHAR modulePath[MAX_PATH];
    DWORD length = GetModuleFileNameW(NULL, modulePath, MAX_PATH);
    return IniPathFromModulePath(modulePath, length, path);
}

void LoadSettings(Settings& record) {
    WCHAR path[MAX_PATH];
    LoadSettingsFrom(IniPath(path) ? path : NULL, record);
}

void SaveSettings(const Settings& record) {
    WCHAR path[MAX_PATH];
    if (IniPath(path)) SaveSettingsTo(path, record);
}

void LoadSettingsFrom(const WCHAR* path, Settings& record) {
    BOOL havePath = path != NULL;

    // Build the new values aside and store them in one assignment, so that
    // every field receives only its final value.
    Settings loaded = record;
    loaded.exclusionText[0] = L'\0';
    loaded.exclusionText[1] = L'\0';
    loaded.exclusionLength = 0;
    if (havePath) {
        loaded.exclusionLength = static_cast<INT>(GetPrivateProfileSectionW(
            exclusionSection, loaded.exclusionText, EXCLUSION_CAPACITY, path));
    }
    for (int i = 0; i < iniKeyCount; ++i) {
        const IniKey& row = iniKeys[i];
        INT raw = havePath ? static_cast<INT>(GetPrivateProfileIntW(row.section, row.key,
                                                                    row.defaultValue, path))
                           : row.defaultValue;
        SetField(loaded, row, StoredValue(row.kind, raw));
    }
    record = loaded;
}

// Lines that the save writes, at most: the table's ten switches and the
// six starter bindings of a new file.
enum { SAVED_KEY_CAPACITY = 24, SAVED_LINE_CAPACITY = 32 };

void SaveSettingsTo(const WCHAR* path, const Settings& record) {
    // One rewrite for all of them, through the one writer of the file: a
    // gesture adding to the exclusion list at the same moment waits for it
    // rather than undo it.  The writer also creates a missing file as
    // UTF-16, where the profile functions would use the ANSI code page, in
    // which the Chinese names do not survive on a non-Chinese system; and
    // it leaves a file that already holds these values untouched.
    WCHAR lines[SAVED_KEY_CAPACITY][SAVED_LINE_CAPACITY];
    IniEdit edits[SAVED_KEY_CAPACITY];
    INT count = 0;
    for (int i = 0; i < iniKeyCount && count < SAVED_KEY_CAPACITY; ++i) {
        const IniKey& row = iniKeys[i];
        if (!row.writtenBack) continue;
        // "key=value", as the profile writer wrote them; user32's
        // formatter, not the runtime's printf and its float code.
        wsprintfW(lines[count], L"%s=%d", row.key, static_cast<int>(GetField(record, row)));
        edits[count].section = row.section;
        edits[count].key = row.key;
        edits[count].line = lines[count];
        ++count;
    }
    // A file this save creates starts with the starter bindings, in the
    // same rewrite: the writer decides under its lock whether the file is
    // new, so one that appeared meanwhile (or the user's empty file) keeps
    // its gestures as they are.
    for (int i = 0; i < starterBindingCount && count < SAVED_KEY_CAPACITY; ++i) {
        const StarterBinding& row = starterBindings[i];
        wsprintfW(lines[count], L"%s=%s", row.arrows, row.value);
        edits[count].section = starterBindingSection;
        edits[count].key = row.arrows;
        edits[count].line = lines[count];
        edits[count].newFileOnly = TRUE;
        ++count;
    }
    EditIniFile(path, edits, count, NULL);
}
