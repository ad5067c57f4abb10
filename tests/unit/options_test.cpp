// The settings window: its form written through the INI writer and read
// back by the loader for every field, the ranges it refuses with the
// field's name, its exclusion list, and the real window's Apply and
// Cancel against the program's INI file.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/options_window.h"
#include "app/options_window_logic.h"
#include "config/ini_file.h"
#include "config/settings.h"
#include "config/settings_map.h"
#include "res/resource.h"
#include "app/caption.h"
#include "tests/unit/main_window_fixture.h"
#include "tests/unit/test_windows.h"
#include "tests/unit/ui_language.h"
#include "tests/unit/test_files.h"

namespace {

// Only text with the UTF-16LE byte order mark FF FE is decoded; anything else gives an empty
// string. Example: 7 bytes give (7 - 2) / 2 = 2 characters, and the odd trailing byte is dropped.
std::wstring UnicodeText(const std::string& bytes) {
    if (bytes.size() < 2 || bytes.compare(0, 2, "\xFF\xFE", 2) != 0) return L"";
    return std::wstring(reinterpret_cast<const WCHAR*>(bytes.data() + 2), (bytes.size() - 2) / 2);
}

// Copies the form's exclusion list into a vector so whole lists can be compared with EXPECT_EQ.
std::vector<std::wstring> Entries(const OptionsForm& form) {
    std::vector<std::wstring> entries;
    for (INT i = 0; i < FormExclusionCount(form); ++i) entries.push_back(FormExclusionAt(form, i));
    return entries;
}

// A file as a user keeps it: a comment, a binding, the debug switch and the
// icon hidden (neither of which the window shows), one excluded program.
const WCHAR userFile[] =
    L"; my settings\r\n"
    L"[功能设置]\r\n调试模式=1\r\n显示图标=0\r\n"
    L"[鼠标手势]\r\n↓→=3\r\n"
    L"[排除列表]\r\ncalc.exe\r\n";

// Each test gets its own temp INI, named with the process id so concurrent test processes do not
// share a file. `loaded` is the form as the file was first read, the baseline that Write compares
// a form against.
class OptionsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        WCHAR dir[MAX_PATH];
        GetTempPathW(MAX_PATH, dir);
        path =
            std::wstring(dir) + L"pw_options_" + std::to_wstring(GetCurrentProcessId()) + L".ini";
        WriteUnicodeIni(path, userFile);
        loaded = LoadForm();
    }
    void TearDown() override { DeleteFileW(path.c_str()); }

    OptionsForm LoadForm() {
        // The record starts zeroed, so fields the file lacks get the loader's defaults instead of
        // leftover values.
        Settings record = {};
        LoadSettingsFrom(path.c_str(), record);
        OptionsForm form;
        FormFromSettings(record, form);
        return form;
    }
    IniEditResult Write(const OptionsForm& form) {
        // One edit list is shared by every Write call of every test in this fixture;
        // BuildOptionsEdits fills it each time from the form and `loaded`.
        static OptionsEdits edits;
        BuildOptionsEdits(form, loaded, edits);
        // Returns INI_EDITED when the file was rewritten and INI_UNCHANGED when there was nothing
        // to write, as the tests below expect.
        return EditIniFile(path.c_str(), edits.edits, edits.count, NULL);
    }

    std::wstring path;
    OptionsForm loaded;
};

// Each field of the window, changed from what the file gives, written and
// read back: the loader finds every field as the form held it, the file
// holds the line the user would look for, and every line the window does
// not own stays.
TEST_F(OptionsFileTest, EveryFieldWrittenIsReadBack) {
    // Each case is a form change plus the exact line it must leave in the file. The stored hotkey
    // codes are one more than the choice index that KeyOfChoice uses: Ctrl is choice 1 and is
    // written as 2, the right button is choice 4 and is written as 5.
    const struct {
        const char* name;
        void (*change)(OptionsForm&);
        const WCHAR* line;
    } cases[] = {
        {"click filter off", [](OptionsForm& f) { f.fixClick = 0; }, L"单击=0"},
        {"release filter off", [](OptionsForm& f) { f.fixRelease = 0; }, L"释放=0"},
        {"wheel filter off", [](OptionsForm& f) { f.fixScroll = 0; }, L"滚动=0"},
        {"click interval", [](OptionsForm& f) { f.clickInterval = 250; }, L"单击间隔=250"},
        {"release interval", [](OptionsForm& f) { f.releaseInterval = 0; }, L"释放间隔=0"},
        {"wheel interval", [](OptionsForm& f) { f.scrollInterval = 1000; }, L"滚动间隔=1000"},
        {"left button", [](OptionsForm& f) { f.deviceLeft = 1; }, L"左键=1"},
        {"right button", [](OptionsForm& f) { f.deviceRight = 1; }, L"右键=1"},
        {"middle button", [](OptionsForm& f) { f.deviceMiddle = 1; }, L"中键=1"},
        {"passthrough off", [](OptionsForm& f) { f.wheelPassthrough = 0; }, L"滚轮穿透=0"},
        {"multiplier", [](OptionsForm& f) { f.wheelMultiplier = 33; }, L"滚动倍数=33"},
        {"raise", [](OptionsForm& f) { f.raiseWindow = 1; }, L"提前窗口=1"},
        {"full screen", [](OptionsForm& f) { f.fullScreenAside = 0; }, L"全屏让路=0"},
        {"volume off", [](OptionsForm& f) { f.volumeControl = 0; }, L"音量控制=0"},
        {"volume key Ctrl", [](OptionsForm& f) { f.volumeHotkey = VK_CONTROL; }, L"快捷键=2"},
        {"volume key right button", [](OptionsForm& f) { f.volumeHotkey = VK_RBUTTON; },
         L"快捷键=5"},
        {"volume key left button", [](OptionsForm& f) { f.volumeHotkey = VK_LBUTTON; },
         L"快捷键=6"},
        {"volume steps", [](OptionsForm& f) { f.volumeSteps = 50; }, L"音量变化=50"},
        {"tick off", [](OptionsForm& f) { f.volumeSound = 0; }, L"调节音效=0"},
        {"indicator off", [](OptionsForm& f) { f.volumeOsd = 0; }, L"显示界面=0"},
        {"watch", [](OptionsForm& f) { f.volumeWatch = 1; }, L"监控全局=1"},
        {"gestures off", [](OptionsForm& f) { f.mouseGesture = 0; }, L"鼠标手势=0"},
        {"gesture key Win", [](OptionsForm& f) { f.gestureHotkey = VK_LWIN; }, L"快捷键=4"},
        {"gesture key Shift", [](OptionsForm& f) { f.gestureHotkey = VK_SHIFT; }, L"快捷键=3"},
        {"trail", [](OptionsForm& f) { f.gestureTrail = 1; }, L"显示轨迹=1"},
        {"acts where it ends", [](OptionsForm& f) { f.gestureAtEnd = 1; }, L"生效位置=1"},
        {"a program added", [](OptionsForm& f) { AddFormExclusion(f, L"notepad.exe"); },
         L"notepad.exe"},
    };
    // The file is restored for each case, so every change is measured against the same user file
    // and changes do not add up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteUnicodeIni(path, userFile);
        OptionsForm form = loaded;
        c.change(form);
        ASSERT_EQ(Write(form), INI_EDITED);
        OptionsForm back = LoadForm();
        // Every key in the INI map is compared between the form that was written and the form read
        // back, so a write that touched the wrong key also fails.
        for (int i = 0; i < iniKeyCount; ++i) {
            const IniKey& row = iniKeys[i];
            EXPECT_EQ(GetField(back, row), GetField(form, row)) << "key " << row.key;
        }
        EXPECT_EQ(Entries(back), Entries(form));
        std::wstring text = UnicodeText(ReadBytes(path));
        // The line is searched with a CRLF on both sides, so it must be a whole line and not part
        // of a longer one.
        EXPECT_NE(text.find(std::wstring(L"\r\n") + c.line + L"\r\n"), std::wstring::npos)
            << "the file lacks " << std::string(c.line, c.line + lstrlenW(c.line));
        // These are the user's comment, the debug and icon switches, the gesture binding and the
        // excluded program, none of which the window edits; each must survive the rewrite.
        for (const WCHAR* kept : {L"; my settings\r\n", L"调试模式=1\r\n", L"显示图标=0\r\n",
                                  L"↓→=3\r\n", L"calc.exe\r\n"})
            EXPECT_NE(text.find(kept), std::wstring::npos) << "a line the window does not own went";
        // debugMode and showIcon still read 1 and 0 as userFile sets them, although the window
        // does not show them.
        EXPECT_EQ(back.debugMode, 1);
        EXPECT_EQ(back.showIcon, 0);
    }
}

// The window's two sections are told apart: the volume key and the
// gesture key share the key name 快捷键.
TEST_F(OptionsFileTest, VolumeAndGestureKeysLandInTheirOwnSections) {
    OptionsForm form = loaded;
    // Both keys are stored under the same key name, so only the section tells them apart: the
    // right button must land as 5 in the volume section and Ctrl as 2 in the gesture section.
    form.volumeHotkey = VK_RBUTTON;
    form.gestureHotkey = VK_CONTROL;
    ASSERT_EQ(Write(form), INI_EDITED);
    WCHAR value[16];
    GetPrivateProfileStringW(L"音量控制", L"快捷键", L"", value, 16, path.c_str());
    EXPECT_STREQ(value, L"5");
    GetPrivateProfileStringW(L"鼠标手势", L"快捷键", L"", value, 16, path.c_str());
    EXPECT_STREQ(value, L"2");
}

// OK on a form nobody changed, once the file holds every key, rewrites
// nothing: not a byte of the user's file moves.
TEST_F(OptionsFileTest, UnchangedFormLeavesTheFileAsItIs) {
    // userFile lacks most keys, so the first write adds them; `loaded` is then reread so the
    // second write compares against a file that already holds every key.
    ASSERT_EQ(Write(loaded), INI_EDITED);  // the keys the file lacked are added once
    loaded = LoadForm();
    std::string before = ReadBytes(path);
    EXPECT_EQ(Write(loaded), INI_UNCHANGED);
    EXPECT_EQ(ReadBytes(path), before);
}

// A program removed in the window leaves the file's list; one added to the
// file by hand while the window was open stays.
TEST_F(OptionsFileTest, RemovedProgramLeavesTheListAndHandAddedOnesStay) {
    // `loaded` sees two programs; the file then gains a third by hand before the form is written.
    WriteUnicodeIni(path, L"[排除列表]\r\ncalc.exe\r\nmspaint.exe\r\n");
    loaded = LoadForm();
    WriteUnicodeIni(path, L"[排除列表]\r\ncalc.exe\r\nmspaint.exe\r\nwinword.exe\r\n");
    OptionsForm form = loaded;
    // Index 0 is calc.exe. The expected result keeps the hand-added winword.exe ahead of
    // notepad.exe, which the form added.
    ASSERT_TRUE(RemoveFormExclusion(form, 0));
    ASSERT_EQ(AddFormExclusion(form, L"notepad.exe"), EXCLUSION_ADDED);
    ASSERT_EQ(Write(form), INI_EDITED);
    EXPECT_EQ(Entries(LoadForm()),
              (std::vector<std::wstring>{L"mspaint.exe", L"winword.exe", L"notepad.exe"}));
}

// --- the ranges ------------------------------------------------------------------------

TEST(OptionsRanges, OutOfRangeValueNamesItsField) {
    // `field` points into Settings but is applied to an OptionsForm below, so the form carries
    // Settings' fields. The accepted and refused values give the bounds: intervals 0 to 1000,
    // multiplier 1 to 33, steps 0 to 50.
    const struct {
        const char* name;
        INT Settings::*field;
        INT value;
        UINT refused;  // the name of the field refused; 0: accepted
    } cases[] = {
        {"click interval 0", &Settings::clickInterval, 0, 0},
        {"click interval 1000", &Settings::clickInterval, 1000, 0},
        {"click interval -1", &Settings::clickInterval, -1, IDS_OPT_NAME_CLICK_INTERVAL},
        {"click interval 1001", &Settings::clickInterval, 1001, IDS_OPT_NAME_CLICK_INTERVAL},
        {"release interval 5000", &Settings::releaseInterval, 5000, IDS_OPT_NAME_RELEASE_INTERVAL},
        {"wheel interval -5", &Settings::scrollInterval, -5, IDS_OPT_NAME_SCROLL_INTERVAL},
        {"wheel interval 1000", &Settings::scrollInterval, 1000, 0},
        {"multiplier 0", &Settings::wheelMultiplier, 0, IDS_OPT_NAME_MULTIPLIER},
        {"multiplier 1", &Settings::wheelMultiplier, 1, 0},
        {"multiplier 33", &Settings::wheelMultiplier, 33, 0},
        {"multiplier 34, which a file reads as 1", &Settings::wheelMultiplier, 34,
         IDS_OPT_NAME_MULTIPLIER},
        {"multiplier 101", &Settings::wheelMultiplier, 101, IDS_OPT_NAME_MULTIPLIER},
        {"steps -1", &Settings::volumeSteps, -1, IDS_OPT_NAME_VOLUME_STEPS},
        {"steps 0", &Settings::volumeSteps, 0, 0},
        {"steps 50", &Settings::volumeSteps, 50, 0},
        {"steps 51", &Settings::volumeSteps, 51, IDS_OPT_NAME_VOLUME_STEPS},
    };
    // Every field here is within its range, so in each case below the only field that can be
    // refused is the one the case changes.
    OptionsForm fine = {};
    fine.clickInterval = 100;
    fine.releaseInterval = 50;
    fine.scrollInterval = 50;
    fine.wheelMultiplier = 1;
    fine.volumeSteps = 3;
    ASSERT_EQ(FirstFieldOutOfRange(fine), (const OptionsRange*)NULL);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OptionsForm form = fine;
        form.*(c.field) = c.value;
        const OptionsRange* refused = FirstFieldOutOfRange(form);
        if (c.refused == 0) {
            EXPECT_EQ(refused, (const OptionsRange*)NULL);
            continue;
        }
        ASSERT_NE(refused, (const OptionsRange*)NULL);
        EXPECT_EQ(refused->nameId, c.refused);
        // The refused value must actually lie outside the bounds the returned range reports.
        EXPECT_TRUE(c.value < refused->least || c.value > refused->most);
    }
}

// The refusal puts the caret in the field it names.
TEST(OptionsRanges, RefusalPointsAtTheFieldInTheWindow) {
    OptionsForm form = {};
    form.clickInterval = 5000;
    // The multiplier is set because a zero multiplier is itself out of range; the other fields
    // left at 0 are in range, so the click interval is the only field refused.
    form.wheelMultiplier = 1;
    const OptionsRange* refused = FirstFieldOutOfRange(form);
    ASSERT_NE(refused, (const OptionsRange*)NULL);
    EXPECT_EQ(refused->controlId, static_cast<UINT>(IDC_OPT_CLICK_INTERVAL));
    EXPECT_EQ(refused->least, 0);
    EXPECT_EQ(refused->most, 1000);
}

// --- the keys and the exclusion list ----------------------------------------------------

TEST(OptionsKeys, EachChoiceIsTheKeyTheLoaderGivesItsCode) {
    // Index order of the choices; each key must map to its choice and back, and survive storage as
    // a volume hotkey code.
    const INT keys[] = {VK_MENU, VK_CONTROL, VK_SHIFT, VK_LWIN, VK_RBUTTON, VK_LBUTTON};
    for (INT choice = 0; choice < VOLUME_KEY_CHOICES; ++choice) {
        SCOPED_TRACE(choice);
        EXPECT_EQ(KeyOfChoice(choice), keys[choice]);
        EXPECT_EQ(KeyChoiceOf(keys[choice]), choice);
        EXPECT_EQ(StoredValue(KIND_VOLUME_HOTKEY, HotkeyCode(keys[choice])), keys[choice]);
    }
}

// From the cases: typed names are trimmed, duplicates are found regardless of case, and paths,
// blanks and wildcards are refused.
TEST(OptionsExclusions, AddsProgramNamesOnlyAndOnce) {
    OptionsForm form = {};
    const struct {
        const WCHAR* typed;
        ExclusionAddResult expected;
    } cases[] = {
        {L"calc.exe", EXCLUSION_ADDED},
        {L"  notepad.exe ", EXCLUSION_ADDED},
        {L"NOTEPAD.EXE", EXCLUSION_LISTED},
        {L"C:\\Windows\\notepad.exe", EXCLUSION_BAD_NAME},
        {L"", EXCLUSION_BAD_NAME},
        {L"   ", EXCLUSION_BAD_NAME},
        {L"*.exe", EXCLUSION_BAD_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "typed " << std::string(c.typed, c.typed + lstrlenW(c.typed)));
        EXPECT_EQ(AddFormExclusion(form, c.typed), c.expected);
    }
    EXPECT_EQ(Entries(form), (std::vector<std::wstring>{L"calc.exe", L"notepad.exe"}));
    ASSERT_TRUE(RemoveFormExclusion(form, 0));
    EXPECT_EQ(Entries(form), (std::vector<std::wstring>{L"notepad.exe"}));
    // With one entry left, index 1 is past the end and is refused.
    EXPECT_FALSE(RemoveFormExclusion(form, 1));
    ASSERT_TRUE(RemoveFormExclusion(form, 0));
    EXPECT_EQ(FormExclusionCount(form), 0);
}

// The list stops where the loader would cut the section.
TEST(OptionsExclusions, FullListRefusesOneMore) {
    OptionsForm form = {};
    INT added = 0;
    WCHAR name[32];
    for (;; ++added) {
        // Each name such as program0000.exe is 15 characters plus its NUL, 16 units in all, so the
        // list fills after EXCLUSION_SECTION_LIMIT / 16 names.
        wsprintfW(name, L"program%04d.exe", added);
        ExclusionAddResult result = AddFormExclusion(form, name);
        if (result != EXCLUSION_ADDED) {
            EXPECT_EQ(result, EXCLUSION_FULL);
            break;
        }
        // Bounds the loop in case the list never reports itself full.
        ASSERT_LT(added, 1000);
    }
    EXPECT_EQ(added, EXCLUSION_SECTION_LIMIT / 16);  // each takes 15 units and its NUL
    EXPECT_LE(form.exclusionLength, static_cast<INT>(EXCLUSION_SECTION_LIMIT));
}

// A cut-off last entry and comments are no entries of the form.
TEST(OptionsExclusions, FormTakesWholeEntriesOfTheLoadedText) {
    Settings record = {};
    // The entries are NUL-separated like a section's text; the entry starting with ';' is a
    // comment and must not become an entry.
    const WCHAR text[] = L"calc.exe\0; a note\0notepad.exe\0mspai";
    memcpy(record.exclusionText, text, sizeof text);
    // The literal holds 36 units including its closing NUL, so a length of 34 ends inside the last
    // entry, before any NUL.
    record.exclusionLength = ARRAYSIZE(text) - 2;  // the last entry lacks its NUL
    OptionsForm form;
    FormFromSettings(record, form);
    EXPECT_EQ(Entries(form), (std::vector<std::wstring>{L"calc.exe", L"notepad.exe"}));
}

TEST(OptionsFile, StampSeesAnyChangeOfTheBytes) {
    const BYTE a[] = {1, 2, 3, 4}, b[] = {1, 2, 4, 3};
    // Stamps compare the bytes and their count, and whether the file exists: a missing file
    // differs from an empty one.
    EXPECT_TRUE(SameStamp(StampOfBytes(TRUE, a, 4), StampOfBytes(TRUE, a, 4)));
    EXPECT_FALSE(SameStamp(StampOfBytes(TRUE, a, 4), StampOfBytes(TRUE, b, 4)));
    EXPECT_FALSE(SameStamp(StampOfBytes(TRUE, a, 4), StampOfBytes(TRUE, a, 3)));
    EXPECT_FALSE(SameStamp(StampOfBytes(FALSE, NULL, 0), StampOfBytes(TRUE, NULL, 0)));
}

TEST(OptionsPicker, OffersTheWindowsAUserSeesAsPrograms) {
    const struct {
        const char* name;
        DWORD style, exStyle;
        BOOL owned;
        INT title;
        BOOL own;
        BOOL offered;
    } cases[] = {
        {"a program's window", WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0, FALSE, 12, FALSE, TRUE},
        {"hidden", WS_OVERLAPPEDWINDOW, 0, FALSE, 12, FALSE, FALSE},
        {"no title", WS_VISIBLE, 0, FALSE, 0, FALSE, FALSE},
        {"tool window", WS_VISIBLE, WS_EX_TOOLWINDOW, FALSE, 5, FALSE, FALSE},
        {"a dialog it owns", WS_VISIBLE, 0, TRUE, 5, FALSE, FALSE},
        {"owned, with a taskbar button", WS_VISIBLE, WS_EX_APPWINDOW, TRUE, 5, FALSE, TRUE},
        {"this program's own", WS_VISIBLE, 0, FALSE, 5, TRUE, FALSE},
    };
    // A window is offered only when it is visible, has a title, is not this program's own, and is
    // either unowned and not a tool window, or carries WS_EX_APPWINDOW.
    for (const auto& c : cases)
        EXPECT_EQ(IsPickableWindow(c.style, c.exStyle, c.owned, c.title, c.own), c.offered)
            << c.name;
}

// --- the window itself ---------------------------------------------------------------------

class OptionsWindowTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Applying the settings first writes the defaults file, so the window opens on the file a
        // first start produces.
        ApplySettings(window);  // the file as a first start writes it
        ShowOptionsWindow(window);
        // ShowOptionsWindow sets the global optionsWindow; Cancel sets it back to NULL, which
        // TearDown checks before destroying the window.
        ASSERT_NE(optionsWindow, (HWND)NULL);
    }
    void TearDown() override {
        if (optionsWindow != NULL) DestroyWindow(optionsWindow);
        MainWindowFixture::TearDown();
    }
    // Sends the same WM_COMMAND a real click would, with the button's handle as lParam.
    void Press(UINT id) {
        SendMessageW(optionsWindow, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(optionsWindow, id)));
    }
};

TEST_F(OptionsWindowTest, OneWindowAtATime) {
    HWND first = optionsWindow;
    // A second call while the window is open must keep the same window and not create another.
    ShowOptionsWindow(window);
    EXPECT_EQ(optionsWindow, first);
}

TEST_F(OptionsWindowTest, CancelAfterChangesWritesNothing) {
    std::string before = ReadBytes(iniPath);
    ASSERT_FALSE(before.empty());
    SetDlgItemInt(optionsWindow, IDC_OPT_MULTIPLIER, 7, FALSE);
    SetDlgItemInt(optionsWindow, IDC_OPT_CLICK_INTERVAL, 300, FALSE);
    CheckDlgButton(optionsWindow, IDC_OPT_GESTURE, BST_UNCHECKED);
    Press(IDCANCEL);
    // Cancel closes the window, and neither the file's bytes nor the in-memory multiplier change.
    EXPECT_EQ(optionsWindow, (HWND)NULL) << "Cancel leaves the window open";
    EXPECT_EQ(ReadBytes(iniPath), before);
    EXPECT_EQ(settings.wheelMultiplier, 1);
}

TEST_F(OptionsWindowTest, ApplyWritesTheFileAndAppliesIt) {
    SetDlgItemInt(optionsWindow, IDC_OPT_MULTIPLIER, 7, FALSE);
    SetDlgItemInt(optionsWindow, IDC_OPT_CLICK_INTERVAL, 300, FALSE);
    Press(IDC_OPT_APPLY);
    // Unlike OK, Apply keeps the window open, and both the file and the live settings record take
    // the new values.
    EXPECT_NE(optionsWindow, (HWND)NULL) << "Apply closed the window";
    EXPECT_EQ(GetPrivateProfileIntW(L"滚轮穿透", L"滚动倍数", 0, iniPath), 7u);
    EXPECT_EQ(GetPrivateProfileIntW(L"修复参数", L"单击间隔", 0, iniPath), 300u);
    EXPECT_EQ(settings.wheelMultiplier, 7);
    EXPECT_EQ(settings.clickInterval, 300);
}

// A value out of range is refused by a message naming the field; the
// file stays as it was and the window stays open with the caret in it.
TEST_F(OptionsWindowTest, RefusedValueIsNamedAndNothingIsWritten) {
    // English is forced so the refusal text can be compared exactly.
    ScopedUiLanguage language(LANGID_EN_US);
    std::string before = ReadBytes(iniPath);
    // The multiplier 5 is valid and only the release interval is out of range; the multiplier
    // staying at 1 shows that valid fields are not saved either.
    SetDlgItemInt(optionsWindow, IDC_OPT_MULTIPLIER, 5, FALSE);
    SetDlgItemInt(optionsWindow, IDC_OPT_RELEASE_INTERVAL, 5000, FALSE);
    MessageBoxAnswer box;
    // The message box with this caption is answered with OK as soon as it appears, so the modal
    // box cannot block the test.
    StartAnsweringMessageBox(box, caption, IDOK);
    Press(IDOK);
    FinishAnsweringMessageBox(box);
    ASSERT_TRUE(box.seen) << "no refusal";
    EXPECT_STREQ(box.text,
                 L"Release interval must be a whole number from 0 to 1000. Nothing was saved.");
    EXPECT_NE(optionsWindow, (HWND)NULL) << "a refused OK closed the window";
    EXPECT_EQ(GetFocus(), GetDlgItem(optionsWindow, IDC_OPT_RELEASE_INTERVAL));
    EXPECT_EQ(ReadBytes(iniPath), before);
    EXPECT_EQ(settings.wheelMultiplier, 1);
}

// The file changed behind the open window: the window asks before it
// writes.  Yes reloads the form from the file, No writes the form over it,
// Cancel writes nothing and keeps the form.
TEST_F(OptionsWindowTest, FileChangedMeanwhileIsNotOverwrittenUnasked) {
    const struct {
        const char* name;
        int answer;
        UINT inFile;   // the multiplier the file holds afterwards
        UINT inForm;   // and the window
    } cases[] = {
        {"Yes: reload", IDYES, 9, 9},
        {"No: write the form", IDNO, 4, 4},
        {"Cancel: back to the window", IDCANCEL, 9, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reopens the window on a file holding 1, then changes the file to 9 behind it
        // while the form is set to 4.
        if (optionsWindow != NULL) DestroyWindow(optionsWindow);
        WritePrivateProfileStringW(L"滚轮穿透", L"滚动倍数", L"1", iniPath);
        ShowOptionsWindow(window);
        ASSERT_NE(optionsWindow, (HWND)NULL);
        WritePrivateProfileStringW(L"滚轮穿透", L"滚动倍数", L"9", iniPath);
        SetDlgItemInt(optionsWindow, IDC_OPT_MULTIPLIER, 4, FALSE);
        MessageBoxAnswer box;
        StartAnsweringMessageBox(box, caption, c.answer);
        Press(IDC_OPT_APPLY);
        FinishAnsweringMessageBox(box);
        EXPECT_TRUE(box.seen) << "the change went unnoticed";
        // Yes leaves 9 in both file and form, No writes 4 over the file, and Cancel keeps 9 in the
        // file and 4 in the form.
        EXPECT_EQ(GetPrivateProfileIntW(L"滚轮穿透", L"滚动倍数", 0, iniPath), c.inFile);
        EXPECT_EQ(GetDlgItemInt(optionsWindow, IDC_OPT_MULTIPLIER, NULL, FALSE), c.inForm);
    }
}

}  // namespace
