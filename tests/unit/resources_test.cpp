// What the executable's file properties and resources show.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "res/resource.h"
#include "res/version.h"
#include "tests/unit/test_windows.h"

namespace {

TEST(Resources, FilePropertiesShowTheProductAndItsVersion) {
    std::wstring path = ProgramPath();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u) << "no version resource in Pointerwright.exe";
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(61, 1));

    const struct {
        const WCHAR* name;
        const WCHAR* value;
    } strings[] = {
        {L"ProductName", L"Pointerwright"},
        {L"ProductVersion", L"" PW_VERSION_TEXT},
        {L"OriginalFilename", L"Pointerwright.exe"},
    };
    // In Chinese and in English, for the systems of either language.
    for (const WCHAR* block : {L"080404b0", L"040904b0"}) {
        for (const auto& s : strings) {
            WCHAR* value = NULL;
            std::wstring key = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + s.name;
            ASSERT_TRUE(VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value),
                                       &length))
                << "missing " << testing::PrintToString(key);
            EXPECT_STREQ(value, s.value);
        }
    }
}

TEST(Resources, IconsHaveTheirSizesAndTheManifestAsksForControlsInvokerAndDpiAwareness) {
    HMODULE program = LoadLibraryExW(ProgramPath().c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, (HMODULE)NULL);
    // Both groups carry every size from the small icon at 96 dpi to the
    // icon at 192 dpi, each an image of its own.
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64};
    for (int groupId : {IDI_APP, IDI_SMALL}) {
        HRSRC group = FindResourceW(program, MAKEINTRESOURCEW(groupId), RT_GROUP_ICON);
        ASSERT_NE(group, (HRSRC)NULL) << "icon group " << groupId;
        BYTE* directory = static_cast<BYTE*>(LockResource(LoadResource(program, group)));
        std::set<int> ids;
        for (int size : sizes) {
            int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
            ids.insert(id);
            HRSRC image = FindResourceW(program, MAKEINTRESOURCEW(id), RT_ICON);
            ASSERT_NE(image, (HRSRC)NULL);
            const BITMAPINFOHEADER* header =
                static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(program, image)));
            EXPECT_EQ(header->biWidth, size) << "icon group " << groupId;
            EXPECT_EQ(header->biHeight, 2 * size) << "icon group " << groupId;
        }
        EXPECT_EQ(ids.size(), ARRAYSIZE(sizes)) << "icon group " << groupId;
    }

    HRSRC manifest = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(manifest, (HRSRC)NULL);
    std::string text(static_cast<const char*>(LockResource(LoadResource(program, manifest))),
                     SizeofResource(program, manifest));
    EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(text.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(text.find("asInvoker"), std::string::npos);
    // Aware of the display's scale, so hook points and the overlay agree.
    EXPECT_NE(text.find(">true/pm</dpiAware>"), std::string::npos);
    EXPECT_NE(text.find("http://schemas.microsoft.com/SMI/2005/WindowsSettings"), std::string::npos);
    EXPECT_NE(text.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
    EXPECT_NE(text.find("http://schemas.microsoft.com/SMI/2016/WindowsSettings"), std::string::npos);
    FreeLibrary(program);
}

}  // namespace
