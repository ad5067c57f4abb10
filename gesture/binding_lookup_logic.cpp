#include "gesture/binding_lookup_logic.h"

#include "gesture/action_table.h"
#include "gesture/binding_logic.h"
#include "gesture/chord_logic.h"
#include "platform/text_compare.h"

const WCHAR programSectionPrefix[] = L"鼠标手势:";

static const INT PREFIX_LENGTH = ARRAYSIZE(programSectionPrefix) - 1;

BOOL FormatProgramSection(const WCHAR* exeName, WCHAR (&section)[PROGRAM_SECTION_CAPACITY]) {
    section[0] = L'\0';
    INT length = lstrlenW(exeName);
    if (length == 0 || PREFIX_LENGTH + length >= PROGRAM_SECTION_CAPACITY) return FALSE;
    lstrcpyW(section, programSectionPrefix);
    lstrcpyW(section + PREFIX_LENGTH, exeName);
    return TRUE;
}

static BOOL StartsWithPrefix(const WCHAR* name) {
    for (INT i = 0; i < PREFIX_LENGTH; ++i) {
        if (name[i] != programSectionPrefix[i]) return FALSE;
    }
    return TRUE;
}

const WCHAR* FindProgramSection(const WCHAR* sectionNames, const WCHAR* exeName) {
    if (exeName == NULL || exeName[0] == L'\0') return NULL;
    for (const WCHAR* name = sectionNames; *name != L'\0'; name += lstrlenW(name) + 1) {
        if (StartsWithPrefix(name) && EqualsIgnoringAsciiCase(name + PREFIX_LENGTH, exeName))
            return name;
    }
    return NULL;
}

BindingSource ChooseBinding(const SectionEntry& program, const SectionEntry& global,
                            const WCHAR** value) {
    *value = NULL;
    if (program.present) {
        if (program.value[0] == L'\0') return BINDING_OFF_IN_PROGRAM;
        *value = program.value;
        return BINDING_FROM_PROGRAM;
    }
    // An empty global value binds nothing, as it always has.
    if (!global.present || global.value[0] == L'\0') return BINDING_NONE;
    *value = global.value;
    return BINDING_FROM_GLOBAL;
}

BindingKind KindOfBinding(const WCHAR* value, INT* number) {
    *number = 0;
    if (ChordTextOfValue(value) != NULL) return BINDING_KEY_CHORD;
    *number = LeadingNumber(value);
    if (*number == ACTION_LAUNCH) return BINDING_LAUNCH;
    return FindGestureAction(*number) != NULL ? BINDING_ACTION : BINDING_NOT_ACTION;
}

void ProgramOfCommandLine(const WCHAR* commandLine, WCHAR (&program)[MAX_PATH]) {
    program[0] = L'\0';
    while (*commandLine == L' ' || *commandLine == L'\t') ++commandLine;
    WCHAR end = L' ';
    if (*commandLine == L'"') {
        end = L'"';
        ++commandLine;
    }
    INT length = 0;
    while (commandLine[length] != L'\0' && commandLine[length] != end &&
           (end == L'"' || commandLine[length] != L'\t'))
        ++length;
    if (length >= MAX_PATH) return;
    WCHAR path[MAX_PATH];
    lstrcpynW(path, commandLine, length + 1);
    lstrcpyW(program, FileNamePart(path));
}
