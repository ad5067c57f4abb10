// The tray menu read back from the real menu handle, the commands it sends
// (their effect on the settings record and on the INI file), and the
// re-adding of a tray icon the shell refused.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/autostart.h"
#include "app/caption.h"
#include "app/binding_window.h"
#include "app/main_window.h"
#include "app/tray_icon.h"
#include "app/tray_logic.h"
#include "app/tray_menu.h"
#include "config/settings.h"
#include "platform/resource_text.h"
#include "res/resource.h"
#include "tests/unit/test_windows.h"
#include "tests/unit/main_window_fixture.h"
#include "tests/unit/ui_language.h"

namespace {

// --- the menu --------------------------------------------------------------------

// One item as the menu handle reports it.
struct ShownItem {
    std::wstring label;  // empty for a separator
    UINT id;             // 0 for a separator or a submenu
    BOOL separator;
    BOOL checked;
    BOOL disabled;       // MF_DISABLED
    BOOL grayed;         // MF_GRAYED
    std::vector<ShownItem> submenu;
};

// Copies the whole menu tree into plain values by walking each position and recursing into
// submenus, so the handle can be destroyed before anything is compared.
std::vector<ShownItem> ReadMenu(HMENU menu) {
    std::vector<ShownItem> items;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        // Zeroing here leaves id at 0 for separators and submenu entries, which only get flags and
        // a label, matching the 0 that Expected() uses for both.
        ShownItem item = {};
        // The state word is read by position, not by command, because separators and submenu
        // entries have no usable command identifier.
        UINT state = GetMenuState(menu, i, MF_BYPOSITION);
        item.separator = (state & MF_SEPARATOR) != 0;
        item.checked = (state & MF_CHECKED) != 0;
        item.disabled = (state & MF_DISABLED) != 0;
        item.grayed = (state & MF_GRAYED) != 0;
        // The buffer starts empty so a separator, which has no text, reads back as an empty label;
        // longer text would be cut at 63 characters and then fail the label comparison.
        WCHAR label[64] = L"";
        GetMenuStringW(menu, i, label, ARRAYSIZE(label), MF_BYPOSITION);
        item.label = label;
        // A submenu entry keeps id 0 instead of asking GetMenuItemID, so it lines up with the 0 in
        // Expected().
        HMENU submenu = GetSubMenu(menu, i);
        if (submenu != NULL)
            item.submenu = ReadMenu(submenu);
        else if (!item.separator)
            item.id = GetMenuItemID(menu, i);
        items.push_back(item);
    }
    return items;
}

// What the menu must show, written out from the user's side.
struct ExpectedItem {
    const WCHAR* label;  // the Chinese label; NULL: a separator
    const WCHAR* english;
    UINT id;             // 0: a submenu (its items follow, until the next submenu end)
    BOOL checked;
    BOOL greyed;
};

// Builds the 24 entries of the flattened menu: a submenu's label is followed by its items with no
// end marker, so the submenu sizes checked in the test fix where each one stops.
std::vector<ExpectedItem> Expected(const Settings& s, BOOL autostart, const WCHAR* counts,
                                   const WCHAR* englishCounts) {
    // With no button chosen, the click and release filters are expected greyed but still ticked by
    // their switch; for example SettingsWith(1, 0, 0) expects both greyed and ticked.
    BOOL noDevice = !s.deviceLeft && !s.deviceRight && !s.deviceMiddle;
    return {
        {counts, englishCounts, 32881, FALSE, TRUE},  // only to read
        {NULL, NULL, 0, FALSE, FALSE},
        {L"屏蔽无效单击", L"Block false clicks", 32769, s.fixClick, noDevice},
        {L"屏蔽无效释放", L"Block false releases", 32770, s.fixRelease, noDevice},
        {L"屏蔽无效滚动", L"Block false wheel turns", 32771, s.fixScroll, FALSE},  // the wheel needs no button
        {L"设备", L"Buttons", 0, FALSE, FALSE},
        {L"鼠标左键", L"Left button", 32772, s.deviceLeft, FALSE},
        {L"鼠标右键", L"Right button", 32773, s.deviceRight, FALSE},
        {L"鼠标中键", L"Middle button", 32880, s.deviceMiddle, FALSE},
        {NULL, NULL, 0, FALSE, FALSE},
        {L"滚轮穿透", L"Wheel passthrough", 32774, s.wheelPassthrough, FALSE},
        {L"音量控制", L"Volume control", 32775, s.volumeControl, FALSE},
        {L"鼠标手势", L"Mouse gestures", 32776, s.mouseGesture, FALSE},
        {L"全屏让路", L"Step aside in full screen", 32882, s.fullScreenAside, FALSE},
        {NULL, NULL, 0, FALSE, FALSE},
        {L"设置", L"Settings", 0, FALSE, FALSE},
        {L"选项(&O)…", L"&Options…", 32890, FALSE, FALSE},
        {L"编辑配置文件", L"Edit settings file", 32871, FALSE, FALSE},
        {L"手势绑定…", L"Gesture bindings…", 32872, FALSE, FALSE},
        {NULL, NULL, 0, FALSE, FALSE},
        {L"隐藏图标", L"Hide icon", 32777, !s.showIcon, FALSE},
        {L"开机启动", L"Start with Windows", 32870, autostart, FALSE},
        {L"帮助", L"Help", 32869, FALSE, FALSE},
        {L"退出", L"Exit", 32868, FALSE, FALSE},
    };
}

// The shown menu flattened in the order of Expected(): a submenu's label,
// then its items.
void Flatten(const std::vector<ShownItem>& items, std::vector<const ShownItem*>& out) {
    // Pre-order walk: each item, then its submenu items, which is the order Expected() lists them
    // in; the pointers stay valid only while the source vector is left unchanged.
    for (const ShownItem& item : items) {
        out.push_back(&item);
        Flatten(item.submenu, out);
    }
}

// Every feature switch and showIcon take `on`, and the three buttons are set apart, so one call
// yields a fully on or fully off record with a chosen set of buttons.
Settings SettingsWith(BYTE on, BYTE deviceLeft, BYTE deviceRight, BYTE deviceMiddle = 0) {
    Settings s = {};
    s.fixClick = s.fixRelease = s.fixScroll = on;
    s.deviceLeft = deviceLeft;
    s.deviceRight = deviceRight;
    s.deviceMiddle = deviceMiddle;
    s.wheelPassthrough = s.volumeControl = s.mouseGesture = s.fullScreenAside = on;
    // showIcon follows `on`, so with on = 1 the "hide icon" item is expected unticked, because its
    // tick is !showIcon.
    s.showIcon = on;
    return s;
}

TEST(TrayMenu, ShowsEveryItemWithItsTickAndGreyedState) {
    // Right button only, then two switches turned off, so ticked and unticked items appear in one
    // menu.
    Settings mixed = SettingsWith(1, 0, 1);
    mixed.fixRelease = 0;
    mixed.volumeControl = 0;
    // The three counts appear in the order clicks, releases, wheel: {3, 1, 12} is expected as
    // "clicks 3 · releases 1 · wheel 12".
    const FilterCounts none = {0, 0, 0}, some = {3, 1, 12};
    const WCHAR* noneZh = L"已拦截：单击 0 · 释放 0 · 滚动 0";
    const WCHAR* noneEn = L"Blocked: clicks 0 · releases 0 · wheel 0";
    const struct {
        const char* name;
        Settings settings;
        BOOL autostart;
        FilterCounts counts;
        const WCHAR* countsZh;
        const WCHAR* countsEn;
    } cases[] = {
        {"everything on, no device: button filters greyed", SettingsWith(1, 0, 0), FALSE, none,
         noneZh, noneEn},
        {"everything off, no device, autostart", SettingsWith(0, 0, 0), TRUE, none, noneZh, noneEn},
        {"left button chosen: filters enabled", SettingsWith(1, 1, 0), FALSE, none, noneZh, noneEn},
        {"middle button alone chosen: filters enabled", SettingsWith(1, 0, 0, 1), FALSE, none,
         noneZh, noneEn},
        {"mixed, right button chosen, some caught", mixed, TRUE, some,
         L"已拦截：单击 3 · 释放 1 · 滚动 12", L"Blocked: clicks 3 · releases 1 · wheel 12"},
    };
    const struct {
        const char* name;
        LANGID language;
    } languages[] = {{"Chinese", LANGID_ZH_CN}, {"English", LANGID_EN_US}};
    for (const auto& l : languages)
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(l.name);
        // The language is set before the menu is built, so CreateTrayMenu loads its labels in that
        // language.
        ScopedUiLanguage language(l.language);
        HMENU menu = CreateTrayMenu(c.settings, c.autostart, c.counts);
        ASSERT_NE(menu, (HMENU)NULL);
        std::vector<ShownItem> shown = ReadMenu(menu);
        // The menu is destroyed before any ASSERT can return early, so a failing case does not
        // leave the handle behind.
        DestroyMenu(menu);

        // ASSERT rather than EXPECT, because shown[5] and shown[12] are indexed next and the
        // flattened list is compared position by position.
        ASSERT_EQ(shown.size(), 15u) << "top-level items";
        // The device submenu holds three items and the settings submenu six (including its
        // separator); together with the 15 top-level items this gives the 24 entries of
        // Expected().
        EXPECT_EQ(shown[5].submenu.size(), 3u);
        EXPECT_EQ(shown[12].submenu.size(), 6u);
        std::vector<const ShownItem*> flat;
        Flatten(shown, flat);
        std::vector<ExpectedItem> expected =
            Expected(c.settings, c.autostart, c.countsZh, c.countsEn);
        // Guards the indexing of flat[i] below.
        ASSERT_EQ(flat.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const ExpectedItem& e = expected[i];
            const ShownItem& s = *flat[i];
            SCOPED_TRACE(testing::Message() << "position " << i);
            // Separators are told apart first; for them only the flag is checked, since they have
            // no label, id or tick.
            EXPECT_EQ(s.separator, e.label == NULL);
            if (e.label == NULL) continue;
            EXPECT_EQ(s.label, l.language == LANGID_ZH_CN ? e.label : e.english);
            EXPECT_EQ(s.id, e.id);
            EXPECT_EQ(s.checked, e.checked);
            // Greyed, so the user sees why choosing it does nothing; the
            // tick still shows.
            EXPECT_EQ(s.grayed, e.greyed);
        }
    }
}

// The largest counts still fit the line, in both languages.
TEST(TrayMenu, CountsLineHoldsTheLargestCounts) {
    // 4294967295 is the largest 32-bit unsigned value, ten digits for each count; the English line
    // then has 67 characters plus its terminator.
    const FilterCounts most = {4294967295u, 4294967295u, 4294967295u};
    const struct {
        LANGID language;
        const WCHAR* expected;
    } cases[] = {
        {LANGID_ZH_CN, L"已拦截：单击 4294967295 · 释放 4294967295 · 滚动 4294967295"},
        {LANGID_EN_US, L"Blocked: clicks 4294967295 · releases 4294967295 · wheel 4294967295"},
    };
    for (const auto& c : cases) {
        ScopedUiLanguage language(c.language);
        WCHAR format[FILTER_COUNTS_CAPACITY];
        ASSERT_GT(LoadResourceText(IDS_FILTER_COUNTS, format), 0);
        WCHAR line[FILTER_COUNTS_CAPACITY];
        // The whole formatted line is compared, so a buffer too small for these counts would show
        // as a cut-off line.
        FormatFilterCounts(format, most, line);
        EXPECT_EQ(std::wstring(line), c.expected);
    }
}

// --- the commands ----------------------------------------------------------------

struct SwitchKey {
    UINT id;
    // A pointer to member, so one loop can read, flip or compare any switch of the record.
    BYTE Settings::*field;
    const WCHAR* section;
    const WCHAR* key;
};

// Eleven switches, each tied to its menu command and its INI section and key; the hide-icon
// command is stored as showIcon, the inverse of its tick.
const SwitchKey switchKeys[] = {
    {IDM_FIX_CLICK, &Settings::fixClick, L"修复功能", L"单击"},
    {IDM_FIX_RELEASE, &Settings::fixRelease, L"修复功能", L"释放"},
    {IDM_FIX_SCROLL, &Settings::fixScroll, L"修复功能", L"滚动"},
    {IDM_DEVICE_LEFT, &Settings::deviceLeft, L"设备选择", L"左键"},
    {IDM_DEVICE_RIGHT, &Settings::deviceRight, L"设备选择", L"右键"},
    {IDM_DEVICE_MIDDLE, &Settings::deviceMiddle, L"设备选择", L"中键"},
    {IDM_WHEEL_PASSTHROUGH, &Settings::wheelPassthrough, L"功能设置", L"滚轮穿透"},
    {IDM_VOLUME_CONTROL, &Settings::volumeControl, L"功能设置", L"音量控制"},
    {IDM_MOUSE_GESTURE, &Settings::mouseGesture, L"功能设置", L"鼠标手势"},
    {IDM_FULL_SCREEN_ASIDE, &Settings::fullScreenAside, L"功能设置", L"全屏让路"},
    {IDM_HIDE_ICON, &Settings::showIcon, L"功能设置", L"显示图标"},
};

class TrayCommandTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Record and file agree after this, so the tests can detect a save by comparing the two.
        ApplySettings(window);  // the defaults, the file and the icon
    }
    INT FileValue(const WCHAR* section, const WCHAR* key) {
        // The default -1 makes a missing key differ from any stored 0 or 1.
        return static_cast<INT>(GetPrivateProfileIntW(section, key, -1, iniPath));
    }
    // The eleven switches as the file holds them.
    std::vector<INT> FileSwitches() {
        std::vector<INT> values;
        // Same order as switchKeys, so the two vectors compare element by element with
        // RecordSwitches().
        for (const SwitchKey& k : switchKeys) values.push_back(FileValue(k.section, k.key));
        return values;
    }
    std::vector<INT> RecordSwitches() {
        std::vector<INT> values;
        for (const SwitchKey& k : switchKeys) values.push_back(settings.*(k.field));
        return values;
    }

};

// Two rounds per switch test both directions, 0 to 1 and 1 to 0, whatever the starting value.
TEST_F(TrayCommandTest, EachSwitchCommandInvertsItsSwitchAndSavesAtOnce) {
    for (const SwitchKey& k : switchKeys) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(k.key)));
        for (int round = 0; round < 2; ++round) {
            BYTE before = settings.*(k.field);
            Settings others = settings;
            SendMessageW(window, WM_COMMAND, k.id, 0);
            EXPECT_EQ(settings.*(k.field), before ? 0 : 1);
            // The copy takes over only the expected change, so the memcmp fails only if some other
            // byte of the record changed.
            others.*(k.field) = settings.*(k.field);
            EXPECT_EQ(memcmp(&others, &settings, sizeof others), 0) << "another field changed";
            EXPECT_EQ(FileSwitches(), RecordSwitches()) << "not saved at once";
        }
    }
}

TEST_F(TrayCommandTest, NonZeroSwitchValueInvertsToZero) {
    // Any nonzero value counts as on: a logical not gives 0 here, whereas flipping only the low
    // bit would give 6.
    settings.mouseGesture = 7;
    SendMessageW(window, WM_COMMAND, IDM_MOUSE_GESTURE, 0);
    EXPECT_EQ(settings.mouseGesture, 0);
}

TEST_F(TrayCommandTest, HideIconRemovesTheIconAndSavesZero) {
    ASSERT_TRUE(TrayIconExists());
    SendMessageW(window, WM_COMMAND, IDM_HIDE_ICON, 0);
    EXPECT_FALSE(TrayIconExists());
    EXPECT_EQ(settings.showIcon, 0);
    EXPECT_EQ(FileValue(L"功能设置", L"显示图标"), 0);
    // Choosing it again only flips the switch: the icon comes back with the
    // next reload, never from the command itself.
    SendMessageW(window, WM_COMMAND, IDM_HIDE_ICON, 0);
    // The switch is back to 1, yet the icon stays absent until ApplySettings reloads.
    EXPECT_EQ(settings.showIcon, 1);
    EXPECT_FALSE(TrayIconExists());
    ApplySettings(window);
    EXPECT_TRUE(TrayIconExists());
}

TEST_F(TrayCommandTest, UnknownIdentifierOnlySaves) {
    // Besides unused identifiers, known ones with 1 in the high word are listed, and they must be
    // ignored too; IsWindow confirms that the exit command with a high word of 1 did not close the
    // window.
    const WPARAM unknown[] = {0, 1, 32768, 32778, 32867, 32873, 40000,
                              MAKEWPARAM(IDM_FIX_CLICK, 1), MAKEWPARAM(IDM_EXIT, 1)};
    for (WPARAM command : unknown) {
        SCOPED_TRACE(command);
        // The record differs from the file; a save makes them equal.
        settings.fixClick = !settings.fixClick;
        settings.wheelPassthrough = !settings.wheelPassthrough;
        Settings before = settings;
        // Without a difference, a save could not be observed.
        ASSERT_NE(FileSwitches(), RecordSwitches());
        SendMessageW(window, WM_COMMAND, command, 0);
        EXPECT_EQ(memcmp(&before, &settings, sizeof before), 0) << "the record changed";
        EXPECT_EQ(FileSwitches(), RecordSwitches()) << "not saved";
        EXPECT_TRUE(IsWindow(window));
    }
}

TEST_F(TrayCommandTest, GestureBindingsOpensOneWindowAndSavesNothing) {
    settings.fixClick = !settings.fixClick;  // in the record only
    SendMessageW(window, WM_COMMAND, IDM_GESTURE_BINDINGS, 0);
    // bindingWindow holds the handle of the open bindings window, or NULL when none is open.
    HWND bindings = bindingWindow;
    ASSERT_NE(bindings, (HWND)NULL);
    EXPECT_TRUE(IsWindowVisible(bindings));
    // The main window owns the bindings window.
    EXPECT_EQ(GetWindow(bindings, GW_OWNER), window);
    // A second choice brings the same window forward.
    ShowWindow(bindings, SW_MINIMIZE);
    SendMessageW(window, WM_COMMAND, IDM_GESTURE_BINDINGS, 0);
    EXPECT_EQ(bindingWindow, bindings);
    EXPECT_FALSE(IsIconic(bindings));
    // The flip made in the record before the command is still missing from the file, so opening
    // the window saved nothing.
    EXPECT_NE(FileSwitches(), RecordSwitches()) << "saved";
    DestroyWindow(bindings);
    // Destroying the window clears the handle, so later tests start with no bindings window.
    EXPECT_EQ(bindingWindow, (HWND)NULL);
}

TEST_F(TrayCommandTest, ExitDestroysTheWindowAndSavesNothing) {
    settings.fixClick = 0;  // in the record only
    SendMessageW(window, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_FALSE(IsWindow(window));
    // The file still holds the 1 written in SetUp, so the record's 0 was not saved on exit.
    EXPECT_EQ(FileValue(L"修复功能", L"单击"), 1);
    MSG msg;
    // WM_QUIT is removed here, so it cannot end a later test's message loop.
    EXPECT_TRUE(PeekMessageW(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the loop would not end";
}

// README.txt in this test program's folder, as the release zip puts one
// beside the program, while the object lives; or none.
class ScopedReadme {
public:
    explicit ScopedReadme(BOOL present) {
        WCHAR module[MAX_PATH];
        GetModuleFileNameW(NULL, module, MAX_PATH);
        path = module;
        // find_last_of yields npos when there is no separator; npos + 1 wraps to 0, leaving the
        // bare file name.
        path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"README.txt";
        if (!present) return;
        // CREATE_NEW fails if a README.txt is already there; `created` then stays FALSE, and the
        // destructor leaves that file in place.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
        created = file != INVALID_HANDLE_VALUE;
        if (created) CloseHandle(file);
    }
    ~ScopedReadme() {
        if (created) DeleteFileW(path.c_str());
    }
    ScopedReadme(const ScopedReadme&) = delete;
    ScopedReadme& operator=(const ScopedReadme&) = delete;
    BOOL Exists() const { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

private:
    std::wstring path;
    BOOL created = FALSE;
};

// Loads a string resource into a 4096-character buffer and copies it up to its terminator.
std::wstring ResourceText(UINT id) {
    WCHAR text[4096];
    LoadResourceText(id, text);
    return text;
}

// What the help tells in each language, with and without a README.txt
// beside the program: where gestures are bound and how to quit, named by
// the menu's own labels, and the README only where there is one.
TEST(HelpText, NamesTheBindingsWindowAndExitAndTheReadmeOnlyWhereThereIsOne) {
    for (LANGID languageId : {LANGID_ZH_CN, LANGID_EN_US}) {
        ScopedUiLanguage language(languageId);
        const std::wstring settingsMenu = ResourceText(IDS_SETTINGS_MENU);
        const std::wstring bindings = ResourceText(IDS_MENU_GESTURE_BINDINGS);
        const std::wstring exit = ResourceText(IDS_EXIT);
        for (BOOL readme : {TRUE, FALSE}) {
            SCOPED_TRACE(testing::Message() << "language " << languageId << ", README "
                                            << (readme ? "beside" : "absent"));
            const std::wstring help = ResourceText(HelpTextId(readme));
            ASSERT_FALSE(help.empty());
            // Finds the settings submenu named just after an opening quote; the bindings label
            // must come after it.
            size_t bindingsAt = help.find(L"“" + settingsMenu);
            ASSERT_NE(bindingsAt, std::wstring::npos) << "the settings submenu is not named";
            // The first occurrence of the bindings label must be the quoted one that follows the
            // settings name, so it is named under that submenu.
            EXPECT_EQ(help.find(bindings + L"”", bindingsAt), help.find(bindings))
                << "the bindings window is not named as its menu item under settings";
            EXPECT_NE(help.find(bindings + L"”"), std::wstring::npos);
            EXPECT_NE(help.find(L"“" + exit + L"”"), std::wstring::npos) << "quitting is not told";
            EXPECT_EQ(help.find(L"README.txt") != std::wstring::npos, readme == TRUE);
            const std::wstring name = caption;
            ASSERT_GT(help.size(), name.size());
            // The help text must end with the exact caption text.
            EXPECT_EQ(help.substr(help.size() - name.size()), name) << "ends with name and version";
        }
    }
}

TEST_F(TrayCommandTest, HelpShowsTheAboutBoxAndSavesNothing) {
    const struct {
        const char* name;
        LANGID language;
        const WCHAR* gestures;
    } languages[] = {
        {"Chinese", LANGID_ZH_CN, L"鼠标手势："},
        {"English", LANGID_EN_US, L"Mouse gestures:"},
    };
    for (const auto& l : languages) {
        for (BOOL withReadme : {TRUE, FALSE}) {
            SCOPED_TRACE(testing::Message() << l.name << (withReadme ? ", README.txt beside"
                                                                       : ", no README.txt"));
            ScopedUiLanguage language(l.language);
            // Cleared in the record only; the file check at the end shows that the help command
            // did not save.
            settings.fixClick = 0;
            std::wstring text;
            {
                ScopedReadme readme(withReadme);
                ASSERT_EQ(readme.Exists(), withReadme);
                MessageBoxAnswer box;
                // The box is expected under the caption and answered with IDOK, so the blocking
                // SendMessageW below can return.
                StartAnsweringMessageBox(box, caption, IDOK);
                SendMessageW(window, WM_COMMAND, IDM_HELP, 0);
                FinishAnsweringMessageBox(box);
                ASSERT_TRUE(box.seen);
                text = box.text;
            }
            EXPECT_NE(text.find(l.gestures), std::wstring::npos);
            EXPECT_NE(text.find(L"Pointerwright.ini"), std::wstring::npos);
            EXPECT_EQ(text.find(L"README.txt") != std::wstring::npos, withReadme == TRUE);
            // The shown text is exactly the resource picked by HelpTextId for whether README.txt
            // exists beside the program.
            EXPECT_EQ(text, ResourceText(HelpTextId(withReadme)));
            EXPECT_EQ(text.find(L"http"), std::wstring::npos) << "no web address";
            EXPECT_EQ(FileValue(L"修复功能", L"单击"), 1);
        }
    }
}

TEST_F(TrayCommandTest, AutostartTogglesTheRunValueAndSavesNothing) {
    // Stops at once if an earlier run left the Run value set, since the toggles below would then
    // start from the wrong state.
    ASSERT_FALSE(IsAutostartEnabled()) << "left over from an earlier run";
    settings.fixClick = 0;
    SendMessageW(window, WM_COMMAND, IDM_AUTOSTART, 0);
    EXPECT_TRUE(IsAutostartEnabled());
    // The second toggle removes the value again, leaving the registry as it was found.
    SendMessageW(window, WM_COMMAND, IDM_AUTOSTART, 0);
    EXPECT_FALSE(IsAutostartEnabled());
    EXPECT_EQ(FileValue(L"修复功能", L"单击"), 1);
}

// Counts the reloads that reach the window while pumping for `ms`.
int PumpCountingReloads(DWORD ms) {
    int reloads = 0;
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_APPLYSETTINGS) ++reloads;
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < ms);
    return reloads;
}

// Wine's Notepad, once it shows a file named `name` in its title.
HWND WaitForNotepad(const WCHAR* name, DWORD timeoutMs) {
    // Polls every 50 ms for a window of class "Notepad" whose title contains `name`; returns NULL
    // once the timeout passes.
    DWORD start = GetTickCount();
    do {
        HWND notepad = FindWindowW(L"Notepad", NULL);
        WCHAR title[MAX_PATH] = L"";
        if (notepad != NULL) GetWindowTextW(notepad, title, MAX_PATH);
        if (wcsstr(title, name) != NULL) return notepad;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return NULL;
}

TEST_F(TrayCommandTest, EditConfigOpensNotepadOnTheFileAndReloadsWhenItCloses) {
    // Another open Notepad could be matched by class instead of the one this command starts.
    ASSERT_EQ(FindWindowW(L"Notepad", NULL), (HWND)NULL) << "a Notepad is already open";
    settings.fixClick = 0;  // in the record only: a reload brings back the file's 1
    SendMessageW(window, WM_COMMAND, IDM_EDIT_CONFIG, 0);
    EXPECT_EQ(FileValue(L"修复功能", L"单击"), 1) << "the command saved";
    // unit_tests.ini is the fixture's INI file, so the title shows that Notepad opened that file.
    HWND notepad = WaitForNotepad(L"unit_tests.ini", 15000);
    ASSERT_NE(notepad, (HWND)NULL) << "no Notepad showing the file";
    // 2.1 s with Notepad open and the file unchanged must bring no reload.
    EXPECT_EQ(PumpCountingReloads(2100), 0) << "reloaded while nothing was saved";
    EXPECT_EQ(settings.fixClick, 0);

    PostMessageW(notepad, WM_CLOSE, 0, 0);
    DWORD start = GetTickCount();
    int reloads = 0;
    while (reloads == 0 && GetTickCount() - start < 10000) reloads += PumpCountingReloads(50);
    EXPECT_EQ(reloads, 1);
    // The reload read the file's 1 back into the record, replacing the unsaved 0.
    EXPECT_EQ(settings.fixClick, 1);
}

// The tick of "开机启动" follows the registry each time the menu is built,
// also when another program wrote the value.
TEST_F(TrayCommandTest, AutostartTickFollowsTheRegistry) {
    WCHAR exePath[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(NULL, exePath, MAX_PATH), 0u);
    HKEY run;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                              0, NULL, 0, KEY_ALL_ACCESS, NULL, &run, NULL),
              ERROR_SUCCESS);
    // Off, on, then off again: both transitions are checked, and the last deletion leaves no value
    // behind.
    const BOOL ticks[] = {FALSE, TRUE, FALSE};
    for (BOOL written : ticks) {
        if (written)
            RegSetValueExW(run, L"Pointerwright", 0, REG_SZ, reinterpret_cast<const BYTE*>(exePath),
                           static_cast<DWORD>((lstrlenW(exePath) + 1) * sizeof(WCHAR)));
        else
            RegDeleteValueW(run, L"Pointerwright");
        // The registry is read again for each menu, as the application would do each time it shows
        // the menu.
        HMENU menu = CreateTrayMenu(settings, IsAutostartEnabled(), FilterCounts());
        EXPECT_EQ((GetMenuState(menu, IDM_AUTOSTART, MF_BYCOMMAND) & MF_CHECKED) != 0, written);
        DestroyMenu(menu);
    }
    RegCloseKey(run);
}

// Runs from the menu's own modal loop; the timer is killed first so EndMenu is called only once.
void CALLBACK EndMenuSoon(HWND window, UINT, UINT_PTR timer, DWORD) {
    KillTimer(window, timer);
    EndMenu();
}

// Only a release of the left or the right button shows the menu; showing it
// ends with a WM_NULL posted to the window (which lets a later click
// elsewhere close the next menu), so that message tells whether it ran.
TEST_F(TrayCommandTest, OnlyButtonReleasesOpenTheMenu) {
    const struct {
        LPARAM mouseMessage;
        BOOL opens;
    } cases[] = {
        {WM_LBUTTONUP, TRUE},    {WM_RBUTTONUP, TRUE},  {WM_LBUTTONDOWN, FALSE},
        {WM_RBUTTONDOWN, FALSE}, {WM_MOUSEMOVE, FALSE}, {WM_LBUTTONDBLCLK, FALSE},
        {WM_MBUTTONUP, FALSE},   {WM_CONTEXTMENU, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mouseMessage);
        MSG msg;
        // Stale WM_NULL messages are cleared first, so only one posted by this tray callback is
        // counted.
        while (PeekMessageW(&msg, window, WM_NULL, WM_NULL, PM_REMOVE)) {
        }
        SetTimer(window, 77, 300, EndMenuSoon);  // closes the menu from its own loop
        DWORD start = GetTickCount();
        // SendMessageW stays blocked while the menu's modal loop runs, so the elapsed time
        // measures how long the menu stayed open.
        SendMessageW(window, WM_TRAYCALLBACK, 0, c.mouseMessage);
        DWORD open = GetTickCount() - start;
        KillTimer(window, 77);
        EXPECT_EQ(PeekMessageW(&msg, window, WM_NULL, WM_NULL, PM_REMOVE) != 0, c.opens);
        if (c.opens) {
            // The timer closes the menu after 300 ms; 250 ms leaves a margin for timer timing.
            EXPECT_GE(open, 250u) << "the menu did not stay open";
        }
    }
}

// --- re-adding a refused icon ------------------------------------------------------

TEST(TrayRetry, AddsUntilTheIconIsThereOrNoLongerWantedForAMinute) {
    const struct {
        DWORD elapsed;
        BOOL showIcon;
        BOOL exists;
        TrayRetryStep step;
    } cases[] = {
        {2000, TRUE, FALSE, TRAY_RETRY_ADD},
        {60000, TRUE, FALSE, TRAY_RETRY_ADD},
        {60001, TRUE, FALSE, TRAY_RETRY_STOP},
        {0xFFFFFFFF, TRUE, FALSE, TRAY_RETRY_STOP},
        {2000, TRUE, TRUE, TRAY_RETRY_STOP},    // never a second icon
        {2000, FALSE, FALSE, TRAY_RETRY_STOP},  // hidden meanwhile
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NextTrayRetryStep(c.elapsed, c.showIcon, c.exists), c.step)
            << c.elapsed << " " << c.showIcon << " " << c.exists;
    }
}

TEST_F(TrayCommandTest, RefusedIconIsAddedByTheRetryTwoSecondsLater) {
    ASSERT_TRUE(TrayIconExists());
    // Removing the icon leaves the same state as an add the shell refused.
    RemoveTrayIcon(window);  // as if the shell had refused the add
    ASSERT_FALSE(TrayIconExists());
    RetryTrayIconLater(window);
    // 1500 ms plus 1500 ms places the check on both sides of the two-second retry: still absent at
    // 1.5 s, present by 3 s.
    PumpMessages(1500);
    EXPECT_FALSE(TrayIconExists()) << "retried sooner than 2 s";
    PumpMessages(1500);
    EXPECT_TRUE(TrayIconExists());
}

TEST_F(TrayCommandTest, RetryAddsNothingOnceTheIconIsHidden) {
    RemoveTrayIcon(window);
    RetryTrayIconLater(window);
    // Cleared after the retry was scheduled; at 2.6 s the retry has come due and, with showIcon at
    // 0, adds nothing.
    settings.showIcon = 0;
    PumpMessages(2600);
    EXPECT_FALSE(TrayIconExists());
}

}  // namespace
