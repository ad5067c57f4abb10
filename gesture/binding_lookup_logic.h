// Which binding a gesture runs: section "鼠标手势:" + the executable name of
// the target's program first, then section "鼠标手势".  A key of the
// program's section with an empty value turns the gesture off for that
// program.  Free of windows and files: the readers hand in what the
// sections hold.
#pragma once

#include <windows.h>

extern const WCHAR programSectionPrefix[];  // "鼠标手势:"

enum {
    // The prefix, an executable name of at most MAX_PATH - 1 units, the NUL.
    PROGRAM_SECTION_CAPACITY = 5 + MAX_PATH,
};

// "鼠标手势:" + `exeName`.  FALSE, with an empty `section`, for an empty
// name or one too long for the capacity.
BOOL FormatProgramSection(const WCHAR* exeName, WCHAR (&section)[PROGRAM_SECTION_CAPACITY]);

// The section of `exeName` among `sectionNames`, a list of NUL-terminated
// names ended by an empty one (as GetPrivateProfileSectionNamesW gives
// them): the first whose name is the prefix, exactly, then `exeName` but
// for the case of the letters A to Z, as the exclusion list compares
// names.  NULL when there is none or `exeName` is empty.
const WCHAR* FindProgramSection(const WCHAR* sectionNames, const WCHAR* exeName);

// What one section holds for a gesture's arrows.
struct SectionEntry {
    BOOL present;        // the key is there, maybe with an empty value
    const WCHAR* value;  // its value when present
};

enum BindingSource {
    BINDING_NONE,           // bound nowhere (or to nothing in "鼠标手势")
    BINDING_FROM_PROGRAM,   // the program's section answered
    BINDING_FROM_GLOBAL,    // "鼠标手势" answered
    BINDING_OFF_IN_PROGRAM, // the program's section turns the gesture off
};

// What a binding's value does.  A key chord is told first: the profile
// reader takes "按键:..." for the number 0, the command line.
enum BindingKind {
    BINDING_KEY_CHORD,   // "按键:" and a chord
    BINDING_ACTION,      // the number of an action of the table, not 0
    BINDING_LAUNCH,      // read as 0: a command line
    BINDING_NOT_ACTION,  // a number that is no action
};
BindingKind KindOfBinding(const WCHAR* value, INT* number);

// The program a command line starts, for the trail's hint: the file-name
// part of its first word (of the quoted text when it starts with a quote).
// Empty when there is none.
void ProgramOfCommandLine(const WCHAR* commandLine, WCHAR (&program)[MAX_PATH]);

// The binding to run: the program's entry when present (an empty value
// turns the gesture off there), else the global one when it has a value.
// `value` receives the value to run, or NULL when there is none.
BindingSource ChooseBinding(const SectionEntry& program, const SectionEntry& global,
                            const WCHAR** value);
