// INI values that do not read as numbers: the verdict held against the
// platform's own profile reader, the keys found in a real file, the report's
// text, and the report itself at start.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/caption.h"
#include "app/main_window.h"
#include "app/value_report.h"
#include "config/settings.h"
#include "config/value_check.h"
#include "config/value_check_logic.h"
#include "tests/unit/main_window_fixture.h"
#include "tests/unit/test_windows.h"

namespace {

// Writes `text` as UTF-16LE with a byte-order mark, as the program creates it.
void WriteUnicodeFile(const std::wstring& path, const std::wstring& text) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written;
    WriteFile(file, "\xFF\xFE", 2, &written, NULL);
    WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(WCHAR)), &written, NULL);
    CloseHandle(file);
}

std::wstring ScratchIni(const WCHAR* name) {
    WCHAR folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

// A value as typed after "k=", whether the verdict calls it readable, and
// the number GetPrivateProfileIntW gives for it (the default, 777, for an
// empty value; always 0 for an unreadable one).
struct ReadCase {
    const WCHAR* typed;
    BOOL readable;
    INT number;
};

const ReadCase readCases[] = {
    {L"1", TRUE, 1},
    {L" 12 ", TRUE, 12},
    {L"+3", TRUE, 3},
    {L"-1", TRUE, -1},
    {L"0", TRUE, 0},
    {L"017", TRUE, 17},        // decimal, not octal
    {L"1x", TRUE, 1},          // what follows the digits is ignored
    {L"1.5", TRUE, 1},
    {L"3倍", TRUE, 3},
    {L"1 ; on", TRUE, 1},
    {L"0x10", TRUE, 16},
    {L"0x1F", TRUE, 31},
    {L"-0x10", TRUE, -16},
    {L"0b101", TRUE, 5},
    {L"0o17", TRUE, 15},
    {L"0X1f", TRUE, 0},        // no prefix in capitals: the 0, then text
    {L"\"1\"", TRUE, 1},       // the profile reader drops the quotes
    {L"\t7", TRUE, 7},
    {L"", TRUE, 777},          // no value: the default
    {L"yes", FALSE, 0},
    {L"on", FALSE, 0},
    {L"true", FALSE, 0},
    {L"x1", FALSE, 0},
    {L"- 1", FALSE, 0},
    {L"+ 1", FALSE, 0},
    {L"--1", FALSE, 0},
    {L"+", FALSE, 0},
    {L"-", FALSE, 0},
    {L".5", FALSE, 0},
    {L"0x", FALSE, 0},         // a prefix with no digit after it
    {L"0xg", FALSE, 0},
    {L"0b2", FALSE, 0},
    {L"0o8", FALSE, 0},
    {L"\"yes\"", FALSE, 0},
    {L"\xFF11", FALSE, 0},     // a full-width 1
    {L"\x00A0" L"1", FALSE, 0},  // after a no-break space
    {L"\x3000" L"1", FALSE, 0},  // after an ideographic space
};

// The verdict is only right if it agrees with the reader the settings use:
// each value goes through a real file, GetPrivateProfileStringW gives the
// text the verdict sees, and GetPrivateProfileIntW the number the program
// gets.  A value called readable must give a number (not 0 for nothing),
// and an unreadable one must give 0 where the key's default was asked.
TEST(ProfileTextReadsAsNumber, AgreesWithTheProfileReaderOnEachValue) {
    std::wstring path = ScratchIni(L"pw_value_check.ini");
    for (const ReadCase& row : readCases) {
        SCOPED_TRACE(testing::Message() << "typed \"" << std::wstring(row.typed) << "\"");
        WriteUnicodeFile(path, std::wstring(L"[s]\r\nk=") + row.typed + L"\r\n");
        WCHAR text[UNREADABLE_VALUE_CAPACITY];
        GetPrivateProfileStringW(L"s", L"k", L"", text, UNREADABLE_VALUE_CAPACITY, path.c_str());
        EXPECT_EQ(ProfileTextReadsAsNumber(text), row.readable) << "read as \"" << text << "\"";
        EXPECT_EQ(static_cast<INT>(GetPrivateProfileIntW(L"s", L"k", 777, path.c_str())),
                  row.number);
    }
    DeleteFileW(path.c_str());
}

TEST(FindUnreadableValues, NamesTheSettingsKeysThatDoNotReadInTableOrderWithTheValueAsTyped) {
    std::wstring path = ScratchIni(L"pw_value_find.ini");
    std::wstring longValue(UNREADABLE_VALUE_CAPACITY + 20, L'z');
    WriteUnicodeFile(path, L"[功能设置]\r\n"
                           L"鼠标手势=yes\r\n"
                           L"显示图标= 1\r\n"
                           L"我的备注=yes\r\n"  // not a setting: never named
                           L"[修复功能]\r\n"
                           L"单击=\"on\"\r\n"
                           L"释放=1x\r\n"
                           L"[音量控制]\r\n"
                           L"快捷键=Ctrl\r\n"
                           L"音量变化=\r\n"
                           L"[鼠标手势]\r\n"
                           L"快捷键=2\r\n"
                           L"生效位置=" + longValue + L"\r\n"
                           L"[滚轮穿透]\r\n"
                           L"滚动倍数=3倍\r\n");
    UnreadableValue found[40];
    INT count = FindUnreadableValues(path.c_str(), found, 40);
    std::vector<std::wstring> named;
    for (INT i = 0; i < count; ++i)
        named.push_back(std::wstring(L"[") + found[i].section + L"] " + found[i].key + L"=" +
                        found[i].value);
    EXPECT_EQ(named, (std::vector<std::wstring>{
                         L"[修复功能] 单击=on",
                         L"[功能设置] 鼠标手势=yes",
                         L"[音量控制] 快捷键=Ctrl",
                         L"[鼠标手势] 生效位置=" + longValue.substr(0, UNREADABLE_VALUE_CAPACITY - 1),
                     }));
    // Room for two: the first two, in the same order.
    EXPECT_EQ(FindUnreadableValues(path.c_str(), found, 2), 2);
    EXPECT_STREQ(found[1].key, L"鼠标手势");
    DeleteFileW(path.c_str());
    EXPECT_EQ(FindUnreadableValues(path.c_str(), found, 40), 0) << "a missing file";
}

UnreadableValue Value(const WCHAR* section, const WCHAR* key, const std::wstring& value) {
    UnreadableValue row = {section, key, {}};
    lstrcpynW(row.value, value.c_str(), UNREADABLE_VALUE_CAPACITY);
    return row;
}

std::wstring Compose(const std::wstring& lead, const std::vector<UnreadableValue>& values,
                     INT capacity) {
    std::vector<WCHAR> text(capacity + 8, L'#');
    INT length = ComposeUnreadableReport(lead.c_str(), values.data(),
                                         static_cast<INT>(values.size()), text.data(), capacity);
    EXPECT_LT(length, capacity);
    EXPECT_EQ(text[length], L'\0');
    EXPECT_EQ(text[capacity], L'#') << "written past the capacity";
    return std::wstring(text.data(), length);
}

TEST(ComposeUnreadableReport, PutsTheLeadThenOneLinePerValueAndCutsOnlyLongValues) {
    std::wstring exact(UNREADABLE_VALUE_SHOWN, L'a');
    std::wstring longer(UNREADABLE_VALUE_SHOWN + 1, L'b');
    std::vector<UnreadableValue> values = {
        Value(L"功能设置", L"鼠标手势", L"yes"),
        Value(L"音量控制", L"快捷键", exact),
        Value(L"鼠标手势", L"快捷键", longer),
    };
    EXPECT_EQ(Compose(L"Not numbers:", values, 1024),
              L"Not numbers:\n[功能设置] 鼠标手势=yes\n[音量控制] 快捷键=" + exact +
                  L"\n[鼠标手势] 快捷键=" + longer.substr(0, UNREADABLE_VALUE_SHOWN - 1) + L"…");
}

// Every room from the lead alone up to more than the whole: the text is the
// lead and whole lines in order, ending in "…" exactly when some were left
// out, and the whole report once it fits.
TEST(ComposeUnreadableReport, LeavesOutWholeLinesAndSaysSoWhenTheRoomIsShort) {
    std::wstring lead = L"Lead:";
    std::vector<UnreadableValue> values = {
        Value(L"修复功能", L"单击", L"on"),
        Value(L"功能设置", L"鼠标手势", L"yes"),
        Value(L"音量控制", L"快捷键", L"Ctrl"),
    };
    std::vector<std::wstring> lines = {L"\n[修复功能] 单击=on", L"\n[功能设置] 鼠标手势=yes",
                                       L"\n[音量控制] 快捷键=Ctrl"};
    std::wstring whole = lead + lines[0] + lines[1] + lines[2];
    for (INT capacity = static_cast<INT>(lead.size()) + 3;
         capacity <= static_cast<INT>(whole.size()) + 3; ++capacity) {
        SCOPED_TRACE(testing::Message() << "capacity " << capacity);
        std::wstring text = Compose(lead, values, capacity);
        if (capacity > static_cast<INT>(whole.size())) {
            EXPECT_EQ(text, whole);
            continue;
        }
        // The longest run of whole lines that leaves room for "\n…".
        std::wstring kept = lead;
        for (const std::wstring& line : lines)
            if (static_cast<INT>((kept + line + L"\n…").size()) < capacity) kept += line;
            else break;
        EXPECT_EQ(text, kept + L"\n…");
    }
    // Room for less than the lead: the lead cut, no line.
    EXPECT_EQ(Compose(lead, values, 3), L"Le");
}

// At start, with no icon: a box on a thread of its own names the key and
// the value as typed, and the write-back still puts 0 in the file.  Once
// only: a second report shows nothing.
class ValueReportTest : public MainWindowFixture {};

TEST_F(ValueReportTest, WithoutAnIconABoxNamesTheValueAsTypedOnce) {
    WriteUnicodeFile(iniPath, L"[功能设置]\r\n显示图标=0\r\n鼠标手势=yes\r\n");
    MessageBoxAnswer box;
    StartAnsweringMessageBox(box, caption, IDOK);
    NoteUnreadableValues();
    ApplySettings(window);
    ReportUnreadableValues(window);
    FinishAnsweringMessageBox(box);
    EXPECT_TRUE(box.seen);
    EXPECT_NE(std::wstring(box.text).find(L"\n[功能设置] 鼠标手势=yes"), std::wstring::npos)
        << box.text;
    EXPECT_NE(std::wstring(box.text).find(L"unit_tests.ini"), std::wstring::npos) << box.text;
    EXPECT_EQ(settings.mouseGesture, 0);
    EXPECT_EQ(GetPrivateProfileIntW(L"功能设置", L"鼠标手势", 7, iniPath), 0u);

    // The answered box goes with its thread; then nothing more may come.
    for (int i = 0; i < 60 && FindWindowW(L"#32770", caption) != NULL; ++i) Sleep(50);
    ASSERT_EQ(FindWindowW(L"#32770", caption), (HWND)NULL);
    StartAnsweringMessageBox(box, caption, IDOK, 1500);
    ReportUnreadableValues(window);
    FinishAnsweringMessageBox(box);
    EXPECT_FALSE(box.seen) << "reported twice";
}

// With the icon shown the balloon says it, and no box interrupts.
TEST_F(ValueReportTest, WithAnIconNoBoxComes) {
    WriteUnicodeFile(iniPath, L"[功能设置]\r\n鼠标手势=yes\r\n");
    MessageBoxAnswer box;
    StartAnsweringMessageBox(box, caption, IDOK, 1500);
    NoteUnreadableValues();
    ApplySettings(window);
    ASSERT_TRUE(TrayIconExists());
    ReportUnreadableValues(window);
    FinishAnsweringMessageBox(box);
    EXPECT_FALSE(box.seen) << box.text;
}

}  // namespace
