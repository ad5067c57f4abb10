// Autostart: which Run values count as this executable's, against the
// real registry of the test prefix; toggling machine-wide, and per user
// when the machine-wide key cannot be written; the "Temp" warning.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/autostart.h"
#include "app/autostart_logic.h"
#include "app/caption.h"
#include "tests/unit/test_windows.h"
#include "tests/unit/ui_language.h"

namespace {

// The Run key path, opened relative to HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER by every helper
// below, so one name covers both the machine-wide and the per-user value.
const WCHAR runKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// The single value name that the tests write, read and delete under both Run keys.
const WCHAR valueName[] = L"Pointerwright";

// Both sides of the rule: "Temp" anywhere counts, even inside a longer word ("Tempest",
// "Pointerwright-Temp"). Any other casing of it, or its letters split by a backslash ("Tem\p"),
// does not. The empty path is not temporary either.
TEST(AutostartRules, TemporaryFolderIsACaseSensitiveSearchForTemp) {
    const struct {
        const WCHAR* path;
        BOOL temporary;
    } cases[] = {
        {L"C:\\Users\\li\\AppData\\Local\\Temp\\Rar$EX01\\Pointerwright.exe", TRUE},
        {L"C:\\Temp\\Pointerwright.exe", TRUE},
        {L"D:\\Tools\\Pointerwright-Temp.exe", TRUE},
        {L"D:\\Tempest\\Pointerwright.exe", TRUE},
        {L"C:\\temp\\Pointerwright.exe", FALSE},
        {L"C:\\TEMP\\Pointerwright.exe", FALSE},
        {L"C:\\tEMP\\Pointerwright.exe", FALSE},
        {L"C:\\Tem\\p\\Pointerwright.exe", FALSE},
        {L"", FALSE},
    };
    // Each failure prints the path of its row, so the row that broke can be told apart from the
    // others.
    for (const auto& c : cases)
        EXPECT_EQ(IsTemporaryFolderPath(c.path), c.temporary) << testing::PrintToString(std::wstring(c.path));
}

// A path without a blank is stored as it stands, a path with one is wrapped in double quotes, and
// an empty path is refused.
TEST(AutostartRules, ValueToStoreIsQuotedOnlyWhenThePathHasABlank) {
    WCHAR value[AUTOSTART_VALUE_CAPACITY];
    ASSERT_TRUE(FormatAutostartValue(L"C:\\Tools\\Pointerwright.exe", value));
    EXPECT_STREQ(value, L"C:\\Tools\\Pointerwright.exe");
    ASSERT_TRUE(FormatAutostartValue(L"C:\\Program Files\\Pointerwright.exe", value));
    EXPECT_STREQ(value, L"\"C:\\Program Files\\Pointerwright.exe\"");
    EXPECT_FALSE(FormatAutostartValue(L"", value));

    // "C:\" is 3 units and " b.exe" is 6, so 3 + (AUTOSTART_PATH_CAPACITY - 10) + 6 gives exactly
    // AUTOSTART_PATH_CAPACITY - 1. The blank forces quoting, so the value buffer must take two
    // more units than the longest path.
    std::wstring longest = L"C:\\" + std::wstring(AUTOSTART_PATH_CAPACITY - 1 - 9, L'a') + L" b.exe";
    ASSERT_EQ(longest.size(), static_cast<size_t>(AUTOSTART_PATH_CAPACITY - 1));
    ASSERT_TRUE(FormatAutostartValue(longest.c_str(), value));
    EXPECT_EQ(std::wstring(value), L"\"" + longest + L"\"");
    // One unit past the longest accepted path, so the call must return FALSE.
    std::wstring tooLong = longest + L"x";
    EXPECT_FALSE(FormatAutostartValue(tooLong.c_str(), value));
}

// Removes the value from both Run keys.
void ClearRunValues() {
    // Each key is opened with KEY_SET_VALUE only. A root whose key cannot be opened is skipped,
    // and deleting a value that is absent is not checked, so clearing can be repeated at no cost.
    HKEY roots[] = {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER};
    for (HKEY root : roots) {
        HKEY key;
        if (RegOpenKeyExW(root, runKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueW(key, valueName);
            RegCloseKey(key);
        }
    }
}

// Creates the Run key when it is absent. A failed ASSERT here returns only from this helper, and
// the calling test goes on.
void WriteRunValue(HKEY root, const std::wstring& value) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(root, runKey, 0, NULL, 0, KEY_SET_VALUE, NULL, &key, NULL),
              ERROR_SUCCESS);
    // The byte count includes the terminating NUL: "C:\a.exe" has 8 units and is stored as (8 + 1)
    // * 2 = 18 bytes.
    ASSERT_EQ(RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR))),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// The value under a root, or "<none>".
std::wstring ReadRunValue(HKEY root) {
    HKEY key;
    if (RegOpenKeyExW(root, runKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return L"<none>";
    WCHAR value[2048];
    // One WCHAR is held back from the size passed in, so a value stored without its own NUL can
    // still be terminated below.
    DWORD size = sizeof value - sizeof(WCHAR);
    DWORD type = 0;
    LONG result = RegQueryValueExW(key, valueName, NULL, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return L"<none>";
    // The size comes back in bytes. Dividing by sizeof(WCHAR) gives the index just past the last
    // unit read: 18 bytes end the string at index 9.
    value[size / sizeof(WCHAR)] = L'\0';
    // A value of any other type reads as "<not REG_SZ>", so a wrongly typed value never compares
    // equal to the expected path text.
    return type == REG_SZ ? std::wstring(value) : L"<not REG_SZ>";
}

// The running test executable's full path. The count that GetModuleFileNameW returns sets the
// string's length.
std::wstring OwnPath() {
    WCHAR path[MAX_PATH];
    DWORD length = GetModuleFileNameW(NULL, path, MAX_PATH);
    return std::wstring(path, length);
}

// A-to-Z case swapped: upper to lower and lower to upper.
std::wstring SwapAsciiCase(std::wstring text) {
    // Only 'a'..'z' and 'A'..'Z' move, by 32 in each direction. A letter such as "Ä" stays as it
    // is, which keeps these cases within the A-to-Z folding rule under test.
    for (WCHAR& c : text) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<WCHAR>(c - 32);
        else if (c >= L'A' && c <= L'Z')
            c = static_cast<WCHAR>(c + 32);
    }
    return text;
}

class AutostartRegistry : public ::testing::Test {
protected:
    // Both Run values are cleared before and after every test, so no value carries over into the
    // next test or stays in the registry.
    void SetUp() override { ClearRunValues(); }
    void TearDown() override { ClearRunValues(); }
};

TEST_F(AutostartRegistry, OwnPathCountsInEitherKeyWhateverTheCaseOfAToZOrQuotes) {
    const std::wstring own = OwnPath();
    // The cases below are built from the raw path, and any path with a blank is tested by
    // PathWithBlanks through IsAutostartEnabledIn.
    ASSERT_EQ(own.find(L' '), std::wstring::npos) << "the build folder holds a blank";
    // A different executable in a sibling folder: a full path that differs from the own path must
    // not count.
    const std::wstring otherCopy = own.substr(0, own.rfind(L'\\')) + L"\\copy\\unit_tests.exe";
    const struct {
        const char* name;
        std::wstring value;
        BOOL enabled;
    } cases[] = {
        {"the path itself", own, TRUE},
        {"A to Z in the other case", SwapAsciiCase(own), TRUE},
        {"in double quotes", L"\"" + own + L"\"", TRUE},
        {"followed by an argument", own + L" /autostart", FALSE},
        {"quoted, followed by an argument", L"\"" + own + L"\" /autostart", FALSE},
        {"an opening quote only", L"\"" + own, FALSE},
        {"another copy of the program", otherCopy, FALSE},
        {"empty", L"", FALSE},
    };
    const struct {
        const char* name;
        HKEY root;
    } roots[] = {{"machine-wide", HKEY_LOCAL_MACHINE}, {"per user", HKEY_CURRENT_USER}};
    for (const auto& r : roots) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << r.name << ": " << c.name);
            // Cleared for every row, since all rows share one fixture. The EXPECT_FALSE then
            // confirms that each row starts from nothing enabled.
            ClearRunValues();
            EXPECT_FALSE(IsAutostartEnabled());
            WriteRunValue(r.root, c.value);
            EXPECT_EQ(IsAutostartEnabled(), c.enabled);
        }
    }
}

// Paths the test executable does not have, against the real keys.
class PathWithBlanks : public AutostartRegistry {
protected:
    // The base SetUp clears both values first. Both Run keys are then opened for querying only,
    // and these handles are passed to the *In functions in place of the real roots. That way an
    // exe path the test program does not have can be checked against the real keys.
    void SetUp() override {
        AutostartRegistry::SetUp();
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, runKey, 0, KEY_QUERY_VALUE, &machine), ERROR_SUCCESS);
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, runKey, 0, KEY_QUERY_VALUE, &user), ERROR_SUCCESS);
    }
    void TearDown() override {
        // The handles are closed before the base TearDown clears the values, which it does through
        // keys of its own.
        RegCloseKey(user);
        RegCloseKey(machine);
        AutostartRegistry::TearDown();
    }
    HKEY machine = NULL;
    HKEY user = NULL;
};

TEST_F(PathWithBlanks, QuotedOrNotCountsButNotOtherLettersInAnotherCase) {
    // The path has a blank, so the stored form may be quoted or unquoted. It also has the
    // non-ASCII "Ä", which shows that only A to Z fold.
    const WCHAR exe[] = L"C:\\Program Files\\Äpfel\\Pointerwright.exe";
    const struct {
        const char* name;
        std::wstring value;
        BOOL enabled;
    } cases[] = {
        {"quoted", L"\"C:\\Program Files\\Äpfel\\Pointerwright.exe\"", TRUE},
        {"unquoted", L"C:\\Program Files\\Äpfel\\Pointerwright.exe", TRUE},
        {"quoted, A to Z in another case", L"\"c:\\PROGRAM FILES\\Äpfel\\POINTERWRIGHT.EXE\"", TRUE},
        {"Ä folded as well", L"\"C:\\Program Files\\äpfel\\Pointerwright.exe\"", FALSE},
        {"quoted, with an argument", L"\"C:\\Program Files\\Äpfel\\Pointerwright.exe\" -x", FALSE},
    };
    const HKEY roots[] = {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER};
    for (HKEY root : roots) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ClearRunValues();
            WriteRunValue(root, c.value);
            // The value goes in through the real roots, but the check reads it through the
            // fixture's query-only handles, which name the same keys.
            EXPECT_EQ(IsAutostartEnabledIn(machine, user, exe), c.enabled);
        }
    }
}

TEST_F(AutostartRegistry, ToggleWritesTheMachineWideValueAndRemovesIt) {
    // With the machine-wide key writable, the first toggle writes only under HKEY_LOCAL_MACHINE.
    // The path has no blank, so it is stored without quotes. The second toggle removes the value
    // again.
    ToggleAutostart(NULL);
    EXPECT_EQ(ReadRunValue(HKEY_LOCAL_MACHINE), OwnPath()) << "Wine runs programs with admin rights";
    EXPECT_EQ(ReadRunValue(HKEY_CURRENT_USER), L"<none>");
    EXPECT_TRUE(IsAutostartEnabled());
    ToggleAutostart(NULL);
    EXPECT_EQ(ReadRunValue(HKEY_LOCAL_MACHINE), L"<none>");
    EXPECT_FALSE(IsAutostartEnabled());
}

TEST_F(AutostartRegistry, ToggleOverwritesAnotherCopysValue) {
    // A path of another copy does not count as enabled, so the toggle writes its own path over the
    // old value instead of deleting it.
    WriteRunValue(HKEY_LOCAL_MACHINE, L"D:\\old\\Pointerwright.exe");
    ToggleAutostart(NULL);
    EXPECT_EQ(ReadRunValue(HKEY_LOCAL_MACHINE), OwnPath());
}

// A user who may not write the machine-wide key: the key opened for
// reading only makes the write fail as it fails for them, and a key that
// cannot be opened at all is NULL.
TEST_F(PathWithBlanks, WithoutWriteAccessToTheMachineKeyTheUsersOwnValueIsUsed) {
    // The blank in this path makes the stored value quoted.
    const WCHAR exe[] = L"C:\\Program Files\\Pointerwright\\Pointerwright.exe";
    HKEY userWritable;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, runKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &userWritable),
              ERROR_SUCCESS);
    const struct {
        const char* name;
        HKEY machineKey;
    } cases[] = {{"machine key read-only", machine}, {"machine key not opened", NULL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With the machine-wide write impossible, the quoted value lands in the user's key. The
        // second toggle in each row removes it, so the next row starts clean.
        ToggleAutostartIn(NULL, c.machineKey, userWritable, exe);
        EXPECT_EQ(ReadRunValue(HKEY_LOCAL_MACHINE), L"<none>");
        EXPECT_EQ(ReadRunValue(HKEY_CURRENT_USER), L"\"C:\\Program Files\\Pointerwright\\Pointerwright.exe\"");
        EXPECT_TRUE(IsAutostartEnabledIn(c.machineKey, userWritable, exe));
        ToggleAutostartIn(NULL, c.machineKey, userWritable, exe);
        EXPECT_EQ(ReadRunValue(HKEY_CURRENT_USER), L"<none>");
        EXPECT_FALSE(IsAutostartEnabledIn(c.machineKey, userWritable, exe));
    }
    RegCloseKey(userWritable);
}

// When the machine-wide key takes the write, the user's key is left untouched.
TEST_F(PathWithBlanks, MachineWideValueIsWrittenQuotedWhereItCanBe) {
    const WCHAR exe[] = L"C:\\Program Files\\Pointerwright\\Pointerwright.exe";
    HKEY machineWritable, userWritable;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, runKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &machineWritable),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, runKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &userWritable),
              ERROR_SUCCESS);
    ToggleAutostartIn(NULL, machineWritable, userWritable, exe);
    EXPECT_EQ(ReadRunValue(HKEY_LOCAL_MACHINE), L"\"C:\\Program Files\\Pointerwright\\Pointerwright.exe\"");
    EXPECT_EQ(ReadRunValue(HKEY_CURRENT_USER), L"<none>");
    RegCloseKey(userWritable);
    RegCloseKey(machineWritable);
}

// A "Temp" path asks first, with No as the default button. No writes nothing and Yes writes the
// value. Lower-case "temp" writes without asking. None of the paths has a blank, so the stored
// value is the path unquoted.
TEST_F(PathWithBlanks, TemporaryFolderWarnsWithNoPreselectedAndNoWritesNothing) {
    HKEY machineWritable;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, runKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &machineWritable),
              ERROR_SUCCESS);
    const struct {
        const char* name;
        const WCHAR* exe;
        BOOL warns;
        int answer;
        BOOL written;
    } cases[] = {
        {"Temp, answered No", L"C:\\Users\\li\\AppData\\Local\\Temp\\pw\\Pointerwright.exe", TRUE, IDNO, FALSE},
        {"Temp, answered Yes", L"C:\\Users\\li\\AppData\\Local\\Temp\\pw\\Pointerwright.exe", TRUE, IDYES, TRUE},
        {"temp in lower case: no warning", L"C:\\temp\\Pointerwright.exe", FALSE, IDNO, TRUE},
    };
    // The warning as a Chinese system shows it.
    ScopedUiLanguage chinese(LANGID_ZH_CN);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRunValues();
        MessageBoxAnswer box;
        // Arms an answer of c.answer for a box with the program's caption. The box records whether
        // it was seen, its default button and its text.
        StartAnsweringMessageBox(box, caption, c.answer, c.warns ? 5000 : 1000);
        // The machine key is writable, so a write goes machine-wide. The user key is the fixture's
        // query-only handle.
        ToggleAutostartIn(NULL, machineWritable, user, c.exe);
        FinishAnsweringMessageBox(box);
        EXPECT_EQ(box.seen, c.warns);
        if (c.warns) {
            EXPECT_EQ(box.defaultButton, IDNO);
            EXPECT_STREQ(box.text,
                         L"你正在临时文件夹中运行本软件，不建议启用开机自动启动。\n你如果依然想要开机启动，请选择 是。");
        }
        // A value that was written is the bare path, because these paths hold no blank.
        EXPECT_EQ(ReadRunValue(HKEY_LOCAL_MACHINE), c.written ? std::wstring(c.exe) : L"<none>");
        if (c.written) {
            // Turning it off never asks.
            StartAnsweringMessageBox(box, caption, IDNO, 1000);
            ToggleAutostartIn(NULL, machineWritable, user, c.exe);
            FinishAnsweringMessageBox(box);
            EXPECT_FALSE(box.seen);
            EXPECT_EQ(ReadRunValue(HKEY_LOCAL_MACHINE), L"<none>");
        }
    }
    RegCloseKey(machineWritable);
}

}  // namespace
