// Which binding a gesture runs for a program: the program's section first,
// then "鼠标手势"; an empty value in the program's section turns it off.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "gesture/binding_lookup_logic.h"

namespace {

// A program entry that is present always wins, and an empty program value means off even when no
// global value exists. An empty global value gives BINDING_NONE, not off. Whenever the source
// yields no text, the value out-parameter is set to NULL.
TEST(BindingLookup, ProgramSectionFirstThenTheGlobalOne) {
    const SectionEntry absent = {FALSE, L""};
    const struct {
        const char* what;
        SectionEntry program, global;
        BindingSource source;
        const WCHAR* value;  // NULL: none
    } cases[] = {
        {"global only", absent, {TRUE, L"3"}, BINDING_FROM_GLOBAL, L"3"},
        {"program only", {TRUE, L"按键:F5"}, absent, BINDING_FROM_PROGRAM, L"按键:F5"},
        {"program overrides", {TRUE, L"4"}, {TRUE, L"3"}, BINDING_FROM_PROGRAM, L"4"},
        {"program turns it off", {TRUE, L""}, {TRUE, L"3"}, BINDING_OFF_IN_PROGRAM, NULL},
        {"off with nothing global", {TRUE, L""}, absent, BINDING_OFF_IN_PROGRAM, NULL},
        {"bound nowhere", absent, absent, BINDING_NONE, NULL},
        {"global empty binds nothing", absent, {TRUE, L""}, BINDING_NONE, NULL},
    };
    for (const auto& c : cases) {
        // The preset shows that ChooseBinding writes the out-parameter in every case, NULL
        // included.
        const WCHAR* value = L"untouched";
        EXPECT_EQ(ChooseBinding(c.program, c.global, &value), c.source) << c.what;
        if (c.value == NULL)
            EXPECT_EQ(value, nullptr) << c.what;
        else
            EXPECT_STREQ(value, c.value) << c.what;
    }
}

// Section lists as the profile reader gives them: names, each ended by a
// NUL, and an empty name at the end.
std::wstring Names(std::initializer_list<const WCHAR*> names) {
    // Each name is followed by a NUL and the list ends with one more, so ["a"] becomes "a\0\0".
    // With no names the list is a single NUL, which the last check uses.
    std::wstring list;
    for (const WCHAR* name : names) list += std::wstring(name) + L'\0';
    return list + L'\0';
}

TEST(BindingLookup, ProgramSectionIsFoundByItsExeNameFoldingOnlyAToZ) {
    // Holds entries that must never match: a non-binding section, the bare global one, a blank
    // after the colon, and a full-width colon.
    const std::wstring names = Names({L"设置", L"鼠标手势", L"鼠标手势:notepad.exe",
                                      L"鼠标手势:Chrome.EXE", L"鼠标手势:émacs.exe",
                                      L"鼠标手势: spaced.exe", L"鼠标手势：fullwidth.exe"});
    const struct {
        const WCHAR* exe;
        const WCHAR* section;  // NULL: none
    } cases[] = {
        {L"notepad.exe", L"鼠标手势:notepad.exe"},
        {L"NOTEPAD.EXE", L"鼠标手势:notepad.exe"},
        {L"chrome.exe", L"鼠标手势:Chrome.EXE"},
        {L"émacs.exe", L"鼠标手势:émacs.exe"},
        {L"Émacs.exe", NULL},          // only A to Z fold
        {L"notepad", NULL},            // another program's section is no match
        {L"otepad.exe", NULL},
        {L"notepad.exe2", NULL},
        {L"spaced.exe", NULL},         // the prefix stands exactly as written
        {L"fullwidth.exe", NULL},      // with the ASCII colon
        {L"", NULL},                   // no program known
        {L"鼠标手势", NULL},
    };
    for (const auto& c : cases) {
        // A match returns the section name as the list spells it, for example "鼠标手势:Chrome.EXE"
        // for "chrome.exe", so the caller reads the section under its stored spelling.
        const WCHAR* found = FindProgramSection(names.c_str(), c.exe);
        std::string exe = testing::PrintToString(std::wstring(c.exe));
        if (c.section == NULL) {
            EXPECT_EQ(found, nullptr) << exe;
        } else {
            ASSERT_NE(found, nullptr) << exe;
            EXPECT_STREQ(found, c.section) << exe;
        }
    }
    // An empty list yields no section.
    EXPECT_EQ(FindProgramSection(Names({}).c_str(), L"notepad.exe"), nullptr);
}

TEST(BindingLookup, SectionNameOfAProgramFitsOrIsRefused) {
    // The prefix "鼠标手势:" is 5 units. A name of PROGRAM_SECTION_CAPACITY - 6 units fills the buffer
    // exactly, NUL included.
    WCHAR section[PROGRAM_SECTION_CAPACITY];
    EXPECT_TRUE(FormatProgramSection(L"chrome.exe", section));
    EXPECT_STREQ(section, L"鼠标手势:chrome.exe");

    // On a refusal, whether from an empty name or one that is too long, the buffer is left empty,
    // never partly written.
    EXPECT_FALSE(FormatProgramSection(L"", section));
    EXPECT_STREQ(section, L"");

    // The longest name that fits, and one unit more.
    std::wstring longest(PROGRAM_SECTION_CAPACITY - 1 - 5, L'n');
    EXPECT_TRUE(FormatProgramSection(longest.c_str(), section));
    EXPECT_EQ(std::wstring(section), L"鼠标手势:" + longest);
    std::wstring tooLong = longest + L'n';
    EXPECT_FALSE(FormatProgramSection(tooLong.c_str(), section));
    EXPECT_STREQ(section, L"");
}

// A value starting with "按键:" (ASCII colon) is a key chord even when nothing follows. Otherwise
// its leading number decides: 1..11 and hex "0x4" are actions, 12 and negatives are not, and 0 or
// text is a command line to launch. The number is 0 for chords and launches, else the value read.
TEST(BindingLookup, KindOfValueTellsKeyChordsBeforeNumbers) {
    const struct {
        const WCHAR* value;
        BindingKind kind;
        INT number;
    } cases[] = {
        {L"按键:Ctrl+W", BINDING_KEY_CHORD, 0},
        {L"按键:BrowserBack", BINDING_KEY_CHORD, 0},
        {L"按键:", BINDING_KEY_CHORD, 0},           // a chord that will not parse
        {L"按键：F5", BINDING_LAUNCH, 0},           // full-width colon: no chord
        {L"3", BINDING_ACTION, 3},
        {L"11", BINDING_ACTION, 11},
        {L"0x4", BINDING_ACTION, 4},
        {L"12", BINDING_NOT_ACTION, 12},
        {L"-3", BINDING_NOT_ACTION, -3},
        {L"notepad.exe", BINDING_LAUNCH, 0},
        {L"0", BINDING_LAUNCH, 0},
    };
    for (const auto& c : cases) {
        // The -99 preset proves the number is written for every kind, zero included.
        INT number = -99;
        std::string value = testing::PrintToString(std::wstring(c.value));
        EXPECT_EQ(KindOfBinding(c.value, &number), c.kind) << value;
        EXPECT_EQ(number, c.number) << value;
    }
}

// The program is the file name of the first token. Leading blanks are skipped and a tab ends the
// token. A quote runs to the closing quote, or to the end when none follows. Both '\' and '/'
// separate folders. An empty line or "\"\"" yields "".
TEST(BindingLookup, HintNamesTheProgramACommandLineStarts) {
    const struct {
        const WCHAR* commandLine;
        const WCHAR* program;
    } cases[] = {
        {L"notepad.exe C:\\a.txt", L"notepad.exe"},
        {L"  calc", L"calc"},
        {L"C:\\Tools\\run.exe\t-x", L"run.exe"},
        {L"\"C:\\Program Files\\App\\app.exe\" --new", L"app.exe"},
        {L"\"C:\\Program Files\\App\\app.exe", L"app.exe"},
        {L"D:/bin/tool.exe", L"tool.exe"},
        {L"", L""},
        {L"\"\"", L""},
    };
    for (const auto& c : cases) {
        // The preset proves that even the empty result is written into the buffer.
        WCHAR program[MAX_PATH] = L"untouched";
        ProgramOfCommandLine(c.commandLine, program);
        EXPECT_STREQ(program, c.program) << testing::PrintToString(std::wstring(c.commandLine));
    }
}

}  // namespace
