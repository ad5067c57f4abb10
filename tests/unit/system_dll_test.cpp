// System DLLs loaded at first use: taken from the system folder by full
// path, and a missing DLL or function turns its feature off instead of
// bringing the program down.
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>
#include <mmsystem.h>
#include <stdlib.h>
#include <wchar.h>

#include "platform/system_dll.h"
#include "volume/volume_logic.h"
#include "volume/volume_osd.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

BOOL StartsWithIgnoringCase(const WCHAR* text, const WCHAR* start) {
    int length = lstrlenW(start);
    return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, text, length, start, length) ==
           CSTR_EQUAL;
}

TEST(SystemDll, LoadsFromTheSystemFolderOnceAndResolvesFunctions) {
    SystemDll dll = {L"winmm.dll", FALSE, NULL, NULL, SYSTEM_DLL_UNTRIED};
    HMODULE module = LoadSystemDll(dll);
    ASSERT_NE(module, (HMODULE)NULL);
    EXPECT_EQ(dll.state, SYSTEM_DLL_LOADED);
    EXPECT_EQ(LoadSystemDll(dll), module);

    WCHAR loaded[MAX_PATH], expected[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(module, loaded, MAX_PATH), 0u);
    ASSERT_TRUE(SystemDllPath(L"winmm.dll", expected));
    EXPECT_EQ(CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, loaded, -1, expected, -1),
              CSTR_EQUAL)
        << "loaded from elsewhere";

    FARPROC slot = NULL;
    FARPROC play = SystemDllProc(dll, slot, "PlaySoundW");
    EXPECT_EQ(play, GetProcAddress(module, "PlaySoundW"));
    EXPECT_EQ(slot, play) << "the address is kept";
    FARPROC missing = NULL;
    EXPECT_EQ(SystemDllProc(dll, missing, "NoSuchFunction"), (FARPROC)NULL);
}

TEST(SystemDll, AMissingDllIsTriedOnceAndAnswersNull) {
    SystemDll dll = {L"pw-no-such-library.dll", FALSE, NULL, NULL, SYSTEM_DLL_UNTRIED};
    EXPECT_EQ(LoadSystemDll(dll), (HMODULE)NULL);
    EXPECT_EQ(dll.state, SYSTEM_DLL_MISSING);
    FARPROC slot = NULL;
    EXPECT_EQ(SystemDllProc(dll, slot, "Anything"), (FARPROC)NULL);
}

TEST(SystemDll, SystemDllPathIsInTheSystemFolder) {
    WCHAR folder[MAX_PATH], path[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryW(folder, MAX_PATH), 0u);
    ASSERT_TRUE(SystemDllPath(L"gdiplus.dll", path));
    EXPECT_TRUE(StartsWithIgnoringCase(path, folder)) << path;
    EXPECT_STREQ(path + lstrlenW(path) - 12, L"\\gdiplus.dll");
}

// The way to GDI+ on Windows XP, whose system folder lacks it.  Wine keeps
// the versions 1.0 and 1.1 of the assembly in its store, as Windows does
// from Vista on.
TEST(SystemDll, SideBySideCopyIsTheNewestVersionInTheStore) {
    WCHAR windows[MAX_PATH], path[MAX_PATH];
    ASSERT_GT(GetSystemWindowsDirectoryW(windows, MAX_PATH), 0u);
    ASSERT_TRUE(SideBySideDllPath(gdiplusDll, path));
    EXPECT_TRUE(StartsWithIgnoringCase(path, windows)) << path;
    EXPECT_NE(wcsstr(path, L"\\WinSxS\\"), nullptr) << path;
    EXPECT_NE(wcsstr(path, L"gdiplus_6595b64144ccf1df_1.1."), nullptr) << "not the newest: " << path;
    EXPECT_STREQ(path + lstrlenW(path) - 12, L"\\gdiplus.dll");
    HMODULE module = LoadLibraryExW(path, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    EXPECT_NE(module, (HMODULE)NULL);
    if (module != NULL) FreeLibrary(module);

    SystemDll unknown = {L"gdiplus.dll", FALSE, L"Pointerwright.No.Such.Assembly", NULL,
                         SYSTEM_DLL_UNTRIED};
    EXPECT_FALSE(SideBySideDllPath(unknown, path));
    EXPECT_FALSE(SideBySideDllPath(winmmDll, path)) << "winmm has no assembly";
}

// In a process of its own, where nothing has loaded either DLL yet: with
// both missing, every call answers a failure, nothing crashes, and the
// indicator composes nothing.
void RunWithoutGdiplusAndWinmm() {
    InterlockedExchange(&gdiplusDll.state, SYSTEM_DLL_MISSING);
    InterlockedExchange(&winmmDll.state, SYSTEM_DLL_MISSING);
    int failures = 0;
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (GdiplusStartup(&token, &input, NULL) != GdiplusNotInitialized) ++failures;
    GpBitmap* canvas = NULL;
    if (GdipCreateBitmapFromScan0(250, 250, 0, PixelFormat32bppARGB, NULL, &canvas) !=
            GdiplusNotInitialized || canvas != NULL)
        ++failures;
    OsdImages images = {NULL, NULL, NULL};
    LoadOsdImages(images, FALSE);
    ComposeVolumeFrame(canvas, images, OsdLayoutForDpi(96), 50);
    FreeOsdImages(images);
    GdiplusShutdown(token);
    if (PlaySoundW(L"SystemAsterisk", NULL, SND_ASYNC) != FALSE) ++failures;
    if (mixerGetNumDevs() != 0) ++failures;
    HMIXER mixer = NULL;
    if (mixerOpen(&mixer, 0, 0, 0, MIXER_OBJECTF_MIXER) == MMSYSERR_NOERROR) ++failures;
    if (GetModuleHandleW(L"gdiplus.dll") != NULL || GetModuleHandleW(L"winmm.dll") != NULL)
        ++failures;
    _exit(failures);
}

TEST(SystemDllDeathTest, WithoutGdiplusAndWinmmEveryCallFailsQuietly) {
    EXPECT_EXIT(RunWithoutGdiplusAndWinmm(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
