// LoadSettings and SaveSettings against real INI files, through the
// platform's profile functions.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "config/exclusion.h"
#include "config/settings.h"
#include "config/settings_map.h"
#include "config/starter_bindings.h"
#include "gesture/action_table.h"
#include "gesture/binding_logic.h"
#include "gesture/chord_logic.h"
#include "tests/unit/test_windows.h"
#include "tests/unit/test_files.h"

namespace {

// The non-empty lines of a UTF-16LE file with a byte-order mark.
std::vector<std::wstring> UnicodeLines(const std::string& bytes) {
    std::vector<std::wstring> lines;
    if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE", 2) != 0) return lines;
    std::wstring text(reinterpret_cast<const WCHAR*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    std::wstring line;
    for (WCHAR c : text + L"\n") {
        if (c == L'\r' || c == L'\n') {
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

std::string Utf16Bytes(const std::wstring& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(WCHAR));
}

std::string Encoded(const std::wstring& text, UINT codePage) {
    int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), NULL,
                                   0, NULL, NULL);
    std::string bytes(size, '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size,
                        NULL, NULL);
    return bytes;
}

// `bytes` read in `codePage`; 1200 is UTF-16LE.
std::wstring Decoded(const std::string& bytes, UINT codePage) {
    if (codePage == 1200)
        return std::wstring(reinterpret_cast<const WCHAR*>(bytes.data()), bytes.size() / 2);
    int size = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), NULL,
                                   0);
    std::wstring text(size, L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], size);
    return text;
}

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        WCHAR dir[MAX_PATH];
        GetTempPathW(MAX_PATH, dir);
        path = std::wstring(dir) + L"pw_settings_" +
               std::to_wstring(GetCurrentProcessId()) + L".ini";
        DeleteFileW(path.c_str());
        record = Settings();
    }
    void TearDown() override { DeleteFileW(path.c_str()); }

    Settings Load() {
        Settings loaded = {};
        LoadSettingsFrom(path.c_str(), loaded);
        return loaded;
    }
    // Saves over `before` in each encoding the program reads and expects
    // `after`, every other byte kept.  The ANSI file holds `ansiBefore`
    // (what the code page can hold) and must become `ansiAfter`, as UTF-16
    // where the code page cannot hold that.
    void ExpectSaveInEachEncoding(const std::wstring& before, const std::wstring& after,
                                  const std::wstring& ansiBefore, const std::wstring& ansiAfter) {
        const struct {
            const char* name;
            std::string before, after;
        } cases[] = {
            {"UTF-16 with its mark", "\xFF\xFE" + Utf16Bytes(before), "\xFF\xFE" + Utf16Bytes(after)},
            {"UTF-8 with its mark", "\xEF\xBB\xBF" + Encoded(before, CP_UTF8),
             "\xEF\xBB\xBF" + Encoded(after, CP_UTF8)},
            {"ANSI", Encoded(ansiBefore, CP_ACP),
             AnsiHolds(ansiAfter) ? Encoded(ansiAfter, CP_ACP) : "\xFF\xFE" + Utf16Bytes(ansiAfter)},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            WriteBytes(path, c.before);
            SaveSettingsTo(path.c_str(), Load());
            EXPECT_EQ(ReadBytes(path), c.after);
        }
    }
    INT Field(const Settings& s, const WCHAR* section, const WCHAR* key) {
        for (int i = 0; i < iniKeyCount; ++i) {
            if (lstrcmpW(iniKeys[i].section, section) == 0 && lstrcmpW(iniKeys[i].key, key) == 0)
                return GetField(s, iniKeys[i]);
        }
        ADD_FAILURE() << "no such key";
        return -12345;
    }

    std::wstring path;
    Settings record;
};

TEST_F(IniFileTest, MissingFileGivesEveryDefault) {
    Settings s = Load();
    EXPECT_EQ(s.fixClick, 1);
    EXPECT_EQ(s.fixRelease, 1);
    EXPECT_EQ(s.fixScroll, 1);
    EXPECT_EQ(s.clickInterval, 100);
    EXPECT_EQ(s.releaseInterval, 50);
    EXPECT_EQ(s.scrollInterval, 50);
    EXPECT_EQ(s.deviceLeft, 0);
    EXPECT_EQ(s.deviceRight, 0);
    EXPECT_EQ(s.deviceMiddle, 0);
    EXPECT_EQ(s.wheelPassthrough, 1);
    EXPECT_EQ(s.volumeControl, 1);
    EXPECT_EQ(s.mouseGesture, 1);
    EXPECT_EQ(s.showIcon, 1);
    EXPECT_EQ(s.debugMode, 0);
    EXPECT_EQ(s.wheelMultiplier, 1);
    EXPECT_EQ(s.raiseWindow, 0);
    EXPECT_EQ(s.volumeHotkey, VK_MENU);
    EXPECT_EQ(s.volumeSteps, 3);
    EXPECT_EQ(s.volumeSound, 1);
    EXPECT_EQ(s.volumeOsd, 1);
    EXPECT_EQ(s.volumeWatch, 0);
    EXPECT_EQ(s.gestureHotkey, VK_MENU);
    EXPECT_EQ(s.gestureTrail, 0);
    EXPECT_EQ(s.gestureAtEnd, 0);
    EXPECT_EQ(s.exclusionLength, 0);
    EXPECT_EQ(s.exclusionText[0], L'\0');
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "loading wrote a file";
}

// The lines of a file the first save creates: the eleven switches, then the
// starter bindings.
const std::vector<std::wstring> switchLines = {
    L"[修复功能]", L"单击=1",     L"释放=1",     L"滚动=1",     L"[设备选择]",
    L"左键=0",     L"右键=0",     L"中键=0",     L"[功能设置]", L"滚轮穿透=1", L"音量控制=1",
    L"鼠标手势=1", L"显示图标=1", L"全屏让路=1",
};
const std::vector<std::wstring> starterLines = {
    L"[鼠标手势]", L"←=按键:BrowserBack", L"→=按键:BrowserForward", L"↑=4", L"↓=3",
    L"↓↑=5",       L"↑↓=按键:F5",
};

std::vector<std::wstring> Joined(std::vector<std::wstring> a, const std::vector<std::wstring>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(IniFileTest, FirstSaveWritesTheSwitchesAndTheStarterBindingsAsUnicode) {
    Settings s = Load();
    SaveSettingsTo(path.c_str(), s);
    std::string bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2)) << "new file must be UTF-16LE";
    EXPECT_EQ(UnicodeLines(bytes), Joined(switchLines, starterLines));
    // The gesture reader finds them where it looks.
    WCHAR value[64];
    GetPrivateProfileStringW(gestureSection, L"←", L"", value, ARRAYSIZE(value), path.c_str());
    EXPECT_STREQ(value, L"按键:BrowserBack");
    EXPECT_EQ(GetPrivateProfileIntW(gestureSection, L"↓↑", 0, path.c_str()), 5u);
}

TEST_F(IniFileTest, LaterSavesNeverBringBackARemovedStarterBinding) {
    SaveSettingsTo(path.c_str(), Load());
    // The user deletes two of them and rebinds a third.
    std::vector<std::wstring> kept = switchLines;
    kept.insert(kept.end(), {L"[鼠标手势]", L"→=按键:BrowserForward", L"↓=9", L"↑↓=按键:F5"});
    std::wstring text;
    for (const auto& line : kept) text += line + L"\r\n";
    WriteUnicodeIni(path, text);
    Settings s = Load();
    s.fixClick = 0;  // a tray switch: the file is rewritten
    SaveSettingsTo(path.c_str(), s);
    kept[1] = L"单击=0";
    EXPECT_EQ(UnicodeLines(ReadBytes(path)), kept);
}

// A file of zero bytes was put there by someone, not by the program, which
// writes whole files only: it is the user's file, and gets the switches
// alone.
TEST_F(IniFileTest, AnEmptyFileGetsTheSwitchesButNoBindings) {
    WriteBytes(path, "");
    SaveSettingsTo(path.c_str(), Load());
    EXPECT_EQ(UnicodeLines(ReadBytes(path)), switchLines);
}

// The user's own gesture section, in each encoding: the switches go in as
// ever, and not one starter line joins the bindings there, not even for
// the arrows the user left unbound.
TEST_F(IniFileTest, AnExistingFileWithGesturesGetsNoStarterBindings) {
    const std::wstring before =
        L"[鼠标手势]\r\n快捷键=2\r\n↓=6\r\n; 我的手势\r\n\r\n[修复功能]\r\n单击=0\r\n";
    const std::wstring after =
        L"[鼠标手势]\r\n快捷键=2\r\n↓=6\r\n; 我的手势\r\n\r\n[修复功能]\r\n单击=0\r\n"
        L"释放=1\r\n滚动=1\r\n[设备选择]\r\n左键=0\r\n右键=0\r\n中键=0\r\n[功能设置]\r\n滚轮穿透=1\r\n"
        L"音量控制=1\r\n鼠标手势=1\r\n显示图标=1\r\n全屏让路=1\r\n";
    // An ANSI file can only hold the arrows in a code page that has them
    // (a Chinese one); elsewhere the user's file has a section of its own,
    // written in plain letters.
    const std::wstring ansiBefore = AnsiHolds(before) ? before : L"[gestures]\r\nx=1\r\n";
    const std::wstring ansiAfter =
        AnsiHolds(before)
            ? after
            : ansiBefore + L"[修复功能]\r\n单击=1\r\n释放=1\r\n滚动=1\r\n[设备选择]\r\n左键=0\r\n"
                           L"右键=0\r\n中键=0\r\n[功能设置]\r\n滚轮穿透=1\r\n音量控制=1\r\n鼠标手势=1\r\n"
                           L"显示图标=1\r\n全屏让路=1\r\n";
    ExpectSaveInEachEncoding(before, after, ansiBefore, ansiAfter);
}

// The starter set as the gesture reader will take it: the section it looks
// in, keys a gesture can produce, and values that are chords it can type or
// actions of its table.
TEST(StarterBindings, AreBindingsTheGestureReaderCarriesOut) {
    EXPECT_STREQ(starterBindingSection, gestureSection);
    ASSERT_EQ(starterBindingCount, 6);
    for (INT i = 0; i < starterBindingCount; ++i) {
        const StarterBinding& row = starterBindings[i];
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.arrows) + L"=" + row.value));
        EXPECT_TRUE(IsArrowText(row.arrows));
        const WCHAR* chord = ChordTextOfValue(row.value);
        if (chord != NULL) {
            KeyChord parsed;
            EXPECT_EQ(ParseChord(chord, &parsed, NULL), CHORD_OK);
        } else {
            INT number = LeadingNumber(row.value);
            BOOL known = FALSE;
            for (INT a = 0; a < gestureActionCount; ++a)
                if (gestureActions[a].number == number && number != ACTION_LAUNCH) known = TRUE;
            EXPECT_TRUE(known) << "no such action";
        }
    }
}

// The ANSI code page of a non-Chinese system cannot hold the section names;
// a file the program creates must still round-trip them.
TEST_F(IniFileTest, SwitchesRoundTripUnderAnyCodePage) {
    Settings s = Load();
    s.fixClick = 0;
    s.deviceRight = 1;
    s.deviceMiddle = 1;
    s.showIcon = 0;
    SaveSettingsTo(path.c_str(), s);
    s.fixScroll = 0;  // a second save into the now existing file
    SaveSettingsTo(path.c_str(), s);
    Settings back = Load();
    EXPECT_EQ(back.fixClick, 0);
    EXPECT_EQ(back.deviceRight, 1);
    EXPECT_EQ(back.deviceMiddle, 1);
    EXPECT_EQ(back.showIcon, 0);
    EXPECT_EQ(back.fixScroll, 0);
    std::vector<std::wstring> lines = UnicodeLines(ReadBytes(path));
    ASSERT_EQ(lines.size(), switchLines.size() + starterLines.size()) << "a save added sections";
    EXPECT_EQ(std::vector<std::wstring>(lines.begin() + switchLines.size(), lines.end()),
              starterLines);
}

TEST_F(IniFileTest, SaveNormalisesSwitchesAndLeavesTheUsersOtherValues) {
    WriteUnicodeIni(path,
                    L"[修复功能]\r\n单击=7\r\n\r\n[修复参数]\r\n单击间隔= 0030 \r\n释放间隔=-5\r\n"
                    L"滚动间隔=0\r\n[功能设置]\r\n调试模式=1\r\n; my note\r\n"
                    L"[滚轮穿透]\r\n滚动倍数=abc\r\n");
    Settings s = Load();
    EXPECT_EQ(s.fixClick, 1);
    EXPECT_EQ(s.clickInterval, 30);
    EXPECT_EQ(s.releaseInterval, -5);
    EXPECT_EQ(s.scrollInterval, 0);
    EXPECT_EQ(s.debugMode, 1);
    EXPECT_EQ(s.wheelMultiplier, 1);
    SaveSettingsTo(path.c_str(), s);

    std::vector<std::wstring> lines = UnicodeLines(ReadBytes(path));
    auto has = [&](const std::wstring& line) {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    };
    EXPECT_TRUE(has(L"单击=1"));
    EXPECT_FALSE(has(L"单击=7"));
    // The profile writer may tidy the blanks around a value, but the value
    // stays as the user typed it.
    EXPECT_TRUE(has(L"单击间隔= 0030 ") || has(L"单击间隔=0030"))
        << "a value the program never writes was rewritten";
    EXPECT_TRUE(has(L"释放间隔=-5"));
    EXPECT_TRUE(has(L"调试模式=1"));
    EXPECT_TRUE(has(L"; my note"));
    EXPECT_TRUE(has(L"滚动倍数=abc"));
    EXPECT_TRUE(has(L"显示图标=1")) << "a missing switch is written with its default";
}

TEST_F(IniFileTest, WheelMultiplierOutsideOneToThirtyThreeBecomesOne) {
    const struct {
        const WCHAR* text;
        INT expected;
    } cases[] = {
        {L"0", 1}, {L"-3", 1}, {L"34", 1}, {L"100", 1}, {L"1", 1}, {L"2", 2}, {L"33", 33},
    };
    for (const auto& c : cases) {
        WriteUnicodeIni(path, std::wstring(L"[滚轮穿透]\r\n滚动倍数=") + c.text + L"\r\n");
        EXPECT_EQ(Load().wheelMultiplier, c.expected) << "滚动倍数=" << c.text;
    }
}

TEST_F(IniFileTest, HotkeyCodesMapToVirtualKeys) {
    const struct {
        INT code;
        INT volume;
        INT gesture;
    } cases[] = {
        {1, VK_MENU, VK_MENU},        {2, VK_CONTROL, VK_CONTROL}, {3, VK_SHIFT, VK_SHIFT},
        {4, VK_LWIN, VK_LWIN},        {5, VK_RBUTTON, VK_MENU},    {6, VK_LBUTTON, VK_MENU},
        {7, VK_MENU, VK_MENU},        {0, VK_MENU, VK_MENU},       {-1, VK_MENU, VK_MENU},
    };
    for (const auto& c : cases) {
        std::wstring code = std::to_wstring(c.code);
        WriteUnicodeIni(path, L"[音量控制]\r\n快捷键=" + code + L"\r\n[鼠标手势]\r\n快捷键=" +
                                  code + L"\r\n");
        Settings s = Load();
        EXPECT_EQ(s.volumeHotkey, c.volume) << "code " << c.code;
        EXPECT_EQ(s.gestureHotkey, c.gesture) << "code " << c.code;
    }
}

TEST_F(IniFileTest, ExclusionSectionIsCutToItsBuffer) {
    std::wstring text = L"[排除列表]\r\n";
    for (int i = 0; i < 200; ++i) text += L"program" + std::to_wstring(i) + L".exe\r\n";
    WriteUnicodeIni(path, text);
    Settings s = Load();
    EXPECT_GT(s.exclusionLength, 0);
    EXPECT_LT(s.exclusionLength, EXCLUSION_CAPACITY);
    EXPECT_STREQ(s.exclusionText, L"program0.exe");
    // The platform's section format ends with two zeros inside the buffer.
    EXPECT_EQ(s.exclusionText[s.exclusionLength], L'\0');
    EXPECT_EQ(s.exclusionText[s.exclusionLength + 1], L'\0');
}

TEST_F(IniFileTest, ExistingAnsiFileKeepsItsEncoding) {
    // "[修复功能]\r\n单击=0\r\n" in GBK, as a Chinese system writes it.
    const std::string gbk =
        "[\xD0\xDE\xB8\xB4\xB9\xA6\xC4\xDC]\r\n\xB5\xA5\xBB\xF7=0\r\n";
    WriteBytes(path, gbk);
    SaveSettingsTo(path.c_str(), Load());
    std::string after = ReadBytes(path);
    if (AnsiHolds(L"[修复功能]单击")) {
        EXPECT_EQ(after.substr(0, gbk.size()), gbk) << "the user's file was re-encoded";
        EXPECT_NE(after.substr(0, 2), std::string("\xFF\xFE", 2));
    } else {
        // A code page without the names (a Western one) cannot take the
        // switches: the file turns UTF-16, with every character the user's
        // lines read as before it.
        std::wstring before = Decoded(gbk, CP_ACP);
        ASSERT_EQ(after.substr(0, 2), std::string("\xFF\xFE", 2));
        EXPECT_EQ(Decoded(after.substr(2), 1200).substr(0, before.size()), before);
    }
}

TEST_F(IniFileTest, SaveKeepsOtherLinesCommentsAndTheEncoding) {
    const std::wstring before =
        L"; 我的设置\r\n[修复功能]\r\n单击=0\r\n; 注释\r\n\r\n[其他]\r\nx = 5 \r\n"
        L"[功能设置]\r\n调试模式=1\r\n显示图标=0\r\n";
    const std::wstring after =
        L"; 我的设置\r\n[修复功能]\r\n单击=0\r\n; 注释\r\n释放=1\r\n滚动=1\r\n\r\n"
        L"[其他]\r\nx = 5 \r\n[功能设置]\r\n调试模式=1\r\n显示图标=0\r\n滚轮穿透=1\r\n"
        L"音量控制=1\r\n鼠标手势=1\r\n全屏让路=1\r\n[设备选择]\r\n左键=0\r\n右键=0\r\n中键=0\r\n";
    const std::wstring ascii = L"; mine\r\n[other]\r\nx = 5 \r\n";
    const std::wstring asciiAfter = ascii +
        L"[修复功能]\r\n单击=1\r\n释放=1\r\n滚动=1\r\n[设备选择]\r\n左键=0\r\n右键=0\r\n"
        L"中键=0\r\n[功能设置]\r\n滚轮穿透=1\r\n音量控制=1\r\n鼠标手势=1\r\n显示图标=1\r\n"
        L"全屏让路=1\r\n";
    // The ANSI code page keeps the file when it holds the names (a Chinese
    // one); any other gives way to UTF-16.
    ExpectSaveInEachEncoding(before, after, ascii, asciiAfter);
}

// The file's identity: a rewrite moves a new file over it.
ULONGLONG FileIdentity(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, 0, NULL);
    BY_HANDLE_FILE_INFORMATION info = {};
    GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

TEST_F(IniFileTest, SaveLeavesAFileThatHoldsTheValuesAlone) {
    std::wstring text;
    for (const WCHAR* line : {L"[修复功能]", L"单击=1", L"释放=0", L"滚动=1", L"[设备选择]",
                                     L"左键=0", L"右键=1", L"中键=0", L"[功能设置]", L"滚轮穿透=1",
                                     L"音量控制=0", L"鼠标手势=1", L"显示图标=1", L"全屏让路=1"})
        text += std::wstring(line) + L"\r\n";
    WriteUnicodeIni(path, text);
    ULONGLONG identity = FileIdentity(path);
    SaveSettingsTo(path.c_str(), Load());
    EXPECT_EQ(FileIdentity(path), identity) << "the file was rewritten";
    Settings s = Load();
    s.volumeControl = 1;
    SaveSettingsTo(path.c_str(), s);
    EXPECT_NE(FileIdentity(path), identity) << "a changed switch is written";
    EXPECT_EQ(Load().volumeControl, 1);
}

// The name of this test program's executable, as the system gives it.
std::wstring OwnExeName() {
    WCHAR module[MAX_PATH];
    GetModuleFileNameW(NULL, module, MAX_PATH);
    std::wstring full = module;
    return full.substr(full.find_last_of(L"\\/") + 1);
}

// A tray click saves the switches on the main thread while an exclusion
// gesture's thread adds its program: neither may undo the other.
struct SaveRace {
    const WCHAR* path;
    HANDLE go;
    HWND window;
    Settings record;
};

DWORD WINAPI SaveSwitches(void* argument) {
    SaveRace& race = *static_cast<SaveRace*>(argument);
    WaitForSingleObject(race.go, INFINITE);
    Settings record = race.record;
    // A few clicks in a row, the last one leaving fixClick at 1.
    for (int i = 0; i < 4; ++i) {
        record.fixClick = static_cast<BYTE>(i % 2);
        SaveSettingsTo(race.path, record);
    }
    return 0;
}

DWORD WINAPI AddOwnProgram(void* argument) {
    SaveRace& race = *static_cast<SaveRace*>(argument);
    WaitForSingleObject(race.go, INFINITE);
    AddExclusionTo(race.path, race.window);
    return 0;
}

TEST_F(IniFileTest, SwitchSavesAndAnExclusionAdditionAtOnceBothSurvive) {
    HWND window = CreateTestWindow(L"PwSaveRaceTest", L"race");
    ASSERT_NE(window, (HWND)NULL);
    const std::wstring own = OwnExeName();
    int lostSwitches = 0, lostNames = 0;
    const int rounds = 60;
    for (int round = 0; round < rounds; ++round) {
        WriteUnicodeIni(path, L"[修复功能]\r\n单击=1\r\n[排除列表]\r\ncalc.exe\r\n");
        SaveRace race = {path.c_str(), CreateEventW(NULL, TRUE, FALSE, NULL), window, Load()};
        race.record.deviceRight = 1;
        HANDLE threads[2] = {CreateThread(NULL, 0, SaveSwitches, &race, 0, NULL),
                             CreateThread(NULL, 0, AddOwnProgram, &race, 0, NULL)};
        SetEvent(race.go);
        WaitForMultipleObjects(2, threads, TRUE, 10000);
        for (HANDLE h : threads) CloseHandle(h);
        CloseHandle(race.go);

        Settings back = Load();
        if (back.fixClick != 1 || back.deviceRight != 1) ++lostSwitches;
        std::wstring section(back.exclusionText, back.exclusionLength);
        if (section != std::wstring(L"calc.exe") + L'\0' + own + L'\0') ++lostNames;
    }
    DestroyWindow(window);
    ReplaceExclusionList(L"", 0);
    EXPECT_EQ(lostSwitches, 0) << "rounds whose switches were undone, of " << rounds;
    EXPECT_EQ(lostNames, 0) << "rounds whose exclusion was undone, of " << rounds;
}

TEST(IniPathTest, ReplacesTheExtensionWithinMaxPath) {
    const struct {
        std::wstring module;
        std::wstring expected;  // empty: no INI path
    } cases[] = {
        {L"C:\\Tools\\Pointerwright.exe", L"C:\\Tools\\Pointerwright.ini"},
        {L"C:\\My Tools.v2\\Pointerwright", L"C:\\My Tools.v2\\Pointerwright.ini"},
        {L"C:\\" + std::wstring(251, L'a') + L".exe", L"C:\\" + std::wstring(251, L'a') + L".ini"},
        // 259 units with no extension: appending ".ini" would not fit.
        {L"C:\\" + std::wstring(256, L'a'), L""},
        // A path that filled the 260-unit buffer was cut by the platform.
        {L"C:\\" + std::wstring(253, L'a') + L".exe", L""},
    };
    for (const auto& c : cases) {
        WCHAR path[MAX_PATH];
        wmemset(path, L'#', MAX_PATH);
        DWORD length = static_cast<DWORD>(c.module.size());
        if (length > MAX_PATH) length = MAX_PATH;
        BOOL ok = IniPathFromModulePath(c.module.c_str(), length, path);
        EXPECT_EQ(ok, !c.expected.empty()) << c.module.size() << " units";
        EXPECT_EQ(std::wstring(path), c.expected) << c.module.size() << " units";
    }
}

TEST(IniPathTest, IsTheRunningExecutableWithIniExtension) {
    WCHAR path[MAX_PATH];
    ASSERT_TRUE(IniPath(path));
    std::wstring p(path);
    ASSERT_GT(p.size(), 15u);
    EXPECT_EQ(p.substr(p.size() - 15), L"\\unit_tests.ini");
}

}  // namespace
