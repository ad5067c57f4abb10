// The texts of the interface: one string table, in Chinese and in English,
// and the block the loader gives users of each language.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <set>
#include <string>

#include "app/caption.h"
#include "res/resource.h"
#include "tests/unit/test_windows.h"
#include "tests/unit/ui_language.h"

namespace {

class StringTableTest : public testing::Test {
protected:
    void SetUp() override {
        program = LoadLibraryExW(ProgramPath().c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(program, (HMODULE)NULL);
        chinese = StringTableOf(program, LANGID_ZH_CN);
        english = StringTableOf(program, LANGID_EN_US);
    }
    void TearDown() override {
        if (program != NULL) FreeLibrary(program);
    }
    HMODULE program = NULL;
    std::map<UINT, std::wstring> chinese, english;
};

std::set<UINT> MissingFrom(const std::map<UINT, std::wstring>& from,
                           const std::map<UINT, std::wstring>& other) {
    std::set<UINT> missing;
    for (const auto& entry : other)
        if (from.count(entry.first) == 0) missing.insert(entry.first);
    return missing;
}

// Every block of the table, so texts added later are covered too.
TEST_F(StringTableTest, EveryTextExistsInChineseAndInEnglish) {
    // A block under any other language (above all LANG_NEUTRAL, which the
    // loader takes before the user's language) would hide one of the two.
    EXPECT_EQ(StringTableLanguages(program), (std::set<LANGID>{LANGID_EN_US, LANGID_ZH_CN}));
    EXPECT_GE(chinese.size(), 19u);
    EXPECT_EQ(MissingFrom(english, chinese), std::set<UINT>()) << "Chinese texts with no English";
    EXPECT_EQ(MissingFrom(chinese, english), std::set<UINT>()) << "English texts with no Chinese";
}

TEST_F(StringTableTest, ChineseTextsAreExactlyThoseOfTheChineseInterface) {
    const struct {
        UINT id;
        const WCHAR* text;
    } cases[] = {
        {IDS_FIX_CLICK, L"屏蔽无效单击"},
        {IDS_FIX_RELEASE, L"屏蔽无效释放"},
        {IDS_FIX_SCROLL, L"屏蔽无效滚动"},
        {IDS_DEVICE_MENU, L"设备"},
        {IDS_DEVICE_LEFT, L"鼠标左键"},
        {IDS_DEVICE_RIGHT, L"鼠标右键"},
        {IDS_WHEEL_PASSTHROUGH, L"滚轮穿透"},
        {IDS_VOLUME_CONTROL, L"音量控制"},
        {IDS_MOUSE_GESTURE, L"鼠标手势"},
        {IDS_FULL_SCREEN_ASIDE, L"全屏让路"},
        {IDS_SETTINGS_MENU, L"设置"},
        {IDS_EDIT_CONFIG, L"编辑配置文件"},
        {IDS_HIDE_ICON, L"隐藏图标"},
        {IDS_AUTOSTART, L"开机启动"},
        {IDS_HELP, L"帮助"},
        {IDS_EXIT, L"退出"},
        {IDS_HOOK_FAILED, L"SetWindowsHookEx Failed!"},
        {IDS_TEMP_FOLDER_WARNING,
         L"你正在临时文件夹中运行本软件，不建议启用开机自动启动。\n你如果依然想要开机启动，请选择 是。"},
        {IDS_TRAIL_HINT, L"鼠标手势已经启动，请在1.5秒内完成动作。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(chinese[c.id], c.text);
        // Only the platform's own error keeps its English in both.
        if (c.id != IDS_HOOK_FAILED) {
            EXPECT_NE(english[c.id], c.text);
        }
    }
}

TEST_F(StringTableTest, HelpEndsWithTheNameAndVersionAndPointsToTheReadme) {
    for (const std::wstring& help : {chinese[IDS_HELP_TEXT], english[IDS_HELP_TEXT]}) {
        SCOPED_TRACE(testing::PrintToString(help));
        const std::wstring name = caption;
        ASSERT_GT(help.size(), name.size());
        EXPECT_EQ(help.substr(help.size() - name.size()), name);
        EXPECT_NE(help.find(L"README.txt"), std::wstring::npos);
        EXPECT_EQ(help.find(L"http"), std::wstring::npos);
        EXPECT_EQ(help.find(L"www."), std::wstring::npos);
    }
}

// What LoadStringW gives the program itself (this test program carries the
// same resources) on the systems of users of other languages.
TEST(StringLanguage, ChineseUsersGetChineseAndEveryOtherUserEnglish) {
    const struct {
        const char* name;
        LANGID language;
        const WCHAR* exitLabel;
    } cases[] = {
        {"zh-CN", LANGID_ZH_CN, L"退出"},
        {"en-US", LANGID_EN_US, L"Exit"},
        {"de-DE", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), L"Exit"},
        {"ja-JP", MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), L"Exit"},
        {"fr-FR", MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), L"Exit"},
    };
    // The loader tries the user's own language after the thread's: on a
    // Chinese system a German thread still finds Chinese.
    const BOOL chineseUser = UserStringLanguage() == LANGID_ZH_CN;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (chineseUser && c.language != LANGID_ZH_CN) continue;
        ScopedUiLanguage language(c.language);
        WCHAR text[64] = L"";
        LoadStringW(GetModuleHandleW(NULL), IDS_EXIT, text, ARRAYSIZE(text));
        EXPECT_STREQ(text, c.exitLabel);
    }
}

}  // namespace
