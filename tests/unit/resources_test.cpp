// What the executable's file properties and resources show.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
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
    // A size of 0 means the executable has no version resource.
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u) << "no version resource in Pointerwright.exe";
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Only the product version's high word pair is checked, not the low DWORD.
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

// EnumResourceNames passes the address of an int as `count`; returning TRUE keeps the enumeration
// going, so every name is counted.
BOOL CALLBACK CountName(HMODULE, LPCWSTR, LPWSTR, LONG_PTR count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// Width and height of an icon image: a PNG's from its header, a DIB's
// from its BITMAPINFOHEADER, whose height counts the AND mask too.
struct IconImage {
    bool png;
    LONG width, height;
};

IconImage ReadIconImage(const BYTE* bits) {
    static const BYTE signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (memcmp(bits, signature, sizeof(signature)) == 0) {
        // A PNG stores its IHDR width and height big-endian at byte offsets 16 and 20, after the
        // 8-byte signature and the chunk's length and type.
        auto bigEndian = [bits](int at) {
            return static_cast<LONG>(bits[at] << 24 | bits[at + 1] << 16 | bits[at + 2] << 8 |
                                     bits[at + 3]);
        };
        return {true, bigEndian(16), bigEndian(20)};
    }
    const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(bits);
    return {false, header->biWidth, header->biHeight / 2};
}

// Draws `icon` at `size` over magenta and returns the top-down pixels.
std::vector<DWORD> DrawOverMagenta(HICON icon, int size) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size;
    // A negative height makes the DIB top-down, so pixel (x, y) is at index y * size + x.
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    HBITMAP bitmap = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    std::vector<DWORD> pixels;
    if (bitmap == NULL) return pixels;
    DWORD* p = static_cast<DWORD*>(bits);
    // In 32-bit BI_RGB memory order 0x00FF00FF is full red and blue with no green, so transparent
    // icon pixels show as magenta.
    std::fill(p, p + size * size, 0x00FF00FFu);
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DrawIconEx(dc, 0, 0, icon, size, size, 0, NULL, DI_NORMAL);
    // Flushes GDI's batch so the icon is in the bits before they are copied.
    GdiFlush();
    pixels.assign(p, p + size * size);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return pixels;
}

TEST(Resources, BothIconGroupsShareOneImageOfEverySizeAndEachDraws) {
    // Loaded as a data file so its resources can be read without running the program's code.
    HMODULE program = LoadLibraryExW(ProgramPath().c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, (HMODULE)NULL);
    // Every size from the small icon at 96 dpi to the icon at 192 dpi,
    // each an image of its own.
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64};
    const int XP_LARGEST = 48;  // the largest size Windows XP's shell asks for
    std::vector<int> shared;
    for (int groupId : {IDI_APP, IDI_SMALL}) {
        SCOPED_TRACE(testing::Message() << "icon group " << groupId);
        HRSRC group = FindResourceW(program, MAKEINTRESOURCEW(groupId), RT_GROUP_ICON);
        ASSERT_NE(group, (HRSRC)NULL);
        BYTE* directory = static_cast<BYTE*>(LockResource(LoadResource(program, group)));
        std::vector<int> ids;
        for (int size : sizes) {
            SCOPED_TRACE(testing::Message() << size << " px");
            // Returns the RT_ICON id the group offers for this size; the image it names must be
            // exactly that size.
            int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
            ids.push_back(id);
            HRSRC image = FindResourceW(program, MAKEINTRESOURCEW(id), RT_ICON);
            ASSERT_NE(image, (HRSRC)NULL);
            BYTE* bits = static_cast<BYTE*>(LockResource(LoadResource(program, image)));
            IconImage read = ReadIconImage(bits);
            EXPECT_EQ(read.width, size);
            EXPECT_EQ(read.height, size);
            // XP draws no PNG icon image: what it may ask for stays a DIB.
            EXPECT_FALSE(read.png && size <= XP_LARGEST) << "a PNG image";

            // Drawn as the system reads it: the teal tile, see-through
            // round corners.
            HICON icon = CreateIconFromResourceEx(bits, SizeofResource(program, image), TRUE,
                                                  0x00030000, size, size, LR_DEFAULTCOLOR);
            ASSERT_NE(icon, (HICON)NULL);
            std::vector<DWORD> pixels = DrawOverMagenta(icon, size);
            DestroyIcon(icon);
            ASSERT_EQ(pixels.size(), static_cast<size_t>(size * size));
            // Samples a point three quarters in, which lies inside the tile away from the rounded
            // corners; for 16 px that is index 12 * 16 + 12 = 204.
            int inside = size * 3 / 4;
            // Only the low 24 bits are compared, dropping the top byte.
            EXPECT_EQ(pixels[inside * size + inside] & 0xFFFFFF, 0x00A0A0u) << "teal";
            // The top-left pixel must still be magenta, so the rounded corner is drawn
            // transparent.
            EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFF00FFu) << "corner";
        }
        std::set<int> distinct(ids.begin(), ids.end());
        // Seven distinct ids mean no size falls back to another size's image.
        EXPECT_EQ(distinct.size(), ARRAYSIZE(sizes));
        if (shared.empty()) {
            shared = ids;
        } else {
            EXPECT_EQ(ids, shared) << "both groups name the same images";
        }
    }
    // Each image is stored once, not once per group.
    int images = 0;
    // Counting every RT_ICON in the file shows the two groups do not each carry copies of the
    // images.
    EnumResourceNamesW(program, RT_ICON, CountName, reinterpret_cast<LONG_PTR>(&images));
    EXPECT_EQ(images, static_cast<int>(ARRAYSIZE(sizes)));
    FreeLibrary(program);
}

TEST(Resources, TheManifestAsksForControlsInvokerAndDpiAwareness) {
    HMODULE program = LoadLibraryExW(ProgramPath().c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, (HMODULE)NULL);
    // Resource type 24 is RT_MANIFEST, and id 1 is the manifest Windows reads for an executable.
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
