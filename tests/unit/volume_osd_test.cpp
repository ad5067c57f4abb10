// The volume indicator: its resources, one composed frame checked by its
// pixels, and a whole indicator run in-process with a fast clock.
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>

#include <string>

#include "platform/display.h"
#include "res/resource.h"
#include "tests/unit/test_windows.h"
#include "volume/volume_osd.h"
#include "volume/volume_platform.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// Every thread that starts in this process, counted as it begins: the
// loader calls a TLS callback of the executable for each new thread.
static volatile LONG threadsStarted;

static void NTAPI CountThreadStart(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_THREAD_ATTACH) InterlockedIncrement(&threadsStarted);
}
__attribute__((section(".CRT$XLF"), used))
static const PIMAGE_TLS_CALLBACK countThreadStartCallback = CountThreadStart;

namespace {

class GraphicsLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&token, &input, NULL), Ok);
    }
    void TearDown() override { GdiplusShutdown(token); }
    ULONG_PTR token = 0;
};

// --- resources ----------------------------------------------------------------

TEST(VolumeResources, DialogTemplateAndTickSoundOfTheProgram) {
    HMODULE program = LoadLibraryExW(ProgramPath().c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, (HMODULE)NULL);

    HRSRC dialog = FindResourceW(program, MAKEINTRESOURCEW(IDD_VOLUME_OSD), RT_DIALOG);
    ASSERT_NE(dialog, (HRSRC)NULL);
    // DLGTEMPLATEEX: dlgVer, signature, helpID, exStyle, style, cDlgItems,
    // x, y, cx, cy.
    const BYTE* t = static_cast<const BYTE*>(LockResource(LoadResource(program, dialog)));
    ASSERT_NE(t, nullptr);
    const WORD* words = reinterpret_cast<const WORD*>(t);
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[1], 0xFFFF) << "an extended template";
    DWORD exStyle = *reinterpret_cast<const DWORD*>(t + 8);
    DWORD style = *reinterpret_cast<const DWORD*>(t + 12);
    EXPECT_EQ(exStyle, static_cast<DWORD>(WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW |
                                          WS_EX_LAYERED | WS_EX_NOACTIVATE));
    EXPECT_EQ(style & ~DS_SETFONT, static_cast<DWORD>(WS_POPUP));
    EXPECT_EQ(style & DS_SETFONT, 0u) << "no font";
    const short* geometry = reinterpret_cast<const short*>(t + 16);
    EXPECT_EQ(geometry[0], 0);    // cDlgItems
    EXPECT_EQ(geometry[3], 250);  // cx
    EXPECT_EQ(geometry[4], 250);  // cy

    HRSRC wave = FindResourceW(program, MAKEINTRESOURCEW(IDW_VOLUME_TICK), L"WAVE");
    ASSERT_NE(wave, (HRSRC)NULL);
    const BYTE* w = static_cast<const BYTE*>(LockResource(LoadResource(program, wave)));
    ASSERT_EQ(SizeofResource(program, wave), 44u + 7308u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(w + 8), 4), "WAVE");
    const WAVEFORMATEX* format = reinterpret_cast<const WAVEFORMATEX*>(w + 20);
    EXPECT_EQ(format->wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(format->nChannels, 2);
    EXPECT_EQ(format->nSamplesPerSec, 44100u);
    EXPECT_EQ(format->wBitsPerSample, 16);
    EXPECT_EQ(*reinterpret_cast<const DWORD*>(w + 40), 7308u) << "bytes of samples";
    FreeLibrary(program);
}

using PngResources = GraphicsLibrary;

TEST_F(PngResources, DecodeAtTheirSizesAndAMissingOneGivesNoImage) {
    const struct {
        WORD id;
        UINT width, height;
    } images[] = {{IDP_VOLUME_WAVES, 211, 206}, {IDP_VOLUME_MUTE, 211, 206}, {IDP_VOLUME_SEGMENT, 9, 13}};
    for (const auto& i : images) {
        GpImage* image = NULL;
        ASSERT_TRUE(LoadPngResource(i.id, image)) << i.id;
        ASSERT_NE(image, nullptr);
        UINT w = 0, h = 0;
        GdipGetImageWidth(image, &w);
        GdipGetImageHeight(image, &h);
        EXPECT_EQ(w, i.width);
        EXPECT_EQ(h, i.height);
        GdipDisposeImage(image);
    }
    GpImage* none = reinterpret_cast<GpImage*>(1);
    EXPECT_FALSE(LoadPngResource(999, none));
    EXPECT_EQ(none, nullptr);
}

// What the graphics library cannot decode gives no image, and says so: a
// caller that took it as loaded would draw nothing and never know why.
TEST_F(PngResources, BytesThatDoNotDecodeGiveNoImage) {
    HMODULE self = GetModuleHandleW(NULL);
    HRSRC resource = FindResourceW(self, MAKEINTRESOURCEW(IDP_VOLUME_SEGMENT), L"PNG");
    ASSERT_NE(resource, (HRSRC)NULL);
    const BYTE* png = static_cast<const BYTE*>(LockResource(LoadResource(self, resource)));
    std::string real(reinterpret_cast<const char*>(png), SizeofResource(self, resource));
    GpImage* image = NULL;
    ASSERT_TRUE(DecodePng(real.data(), static_cast<DWORD>(real.size()), image));
    ASSERT_NE(image, nullptr);
    GdipDisposeImage(image);

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text", "no picture at all, only words"},
        {"a PNG signature and nothing else", real.substr(0, 8)},
        {"the signature followed by junk", real.substr(0, 8) + std::string(64, '\x5A')},
    };
    for (const auto& c : cases) {
        image = reinterpret_cast<GpImage*>(1);
        EXPECT_FALSE(DecodePng(c.bytes.data(), static_cast<DWORD>(c.bytes.size()), image)) << c.name;
        EXPECT_EQ(image, nullptr) << c.name;
    }
}

// --- one frame -----------------------------------------------------------------

class IndicatorFrame : public GraphicsLibrary {
protected:
    void SetUp() override {
        GraphicsLibrary::SetUp();
        ASSERT_EQ(GdipCreateBitmapFromScan0(OSD_SIZE, OSD_SIZE, 0, PixelFormat32bppARGB, NULL, &canvas),
                  Ok);
        ASSERT_TRUE(LoadOsdImages(images, FALSE));
    }
    void TearDown() override {
        FreeOsdImages(images);
        GdipDisposeImage(canvas);
        GraphicsLibrary::TearDown();
    }
    ARGB At(INT x, INT y) {
        ARGB pixel = 0;
        GdipBitmapGetPixel(canvas, x, y, &pixel);
        return pixel;
    }
    GpBitmap* canvas = NULL;
    OsdImages images = {NULL, NULL, NULL};
};

const ARGB WHITE = 0xFFFFFFFF;
// In the panel's own pixels: the loudspeaker's box, a point on the outer
// sound wave, and plain panel.
const POINT SPEAKER = {10 + 60, 10 + 88};
const POINT WAVE = {10 + 168, 10 + 88};
const POINT PANEL = {10 + 30, 10 + 150};

TEST_F(IndicatorFrame, ShowsThePanelAndOneSegmentPerStepOfTheBar) {
    const struct {
        INT volume;
        bool waves;
        INT segments;
    } cases[] = {{0, false, 0}, {1, true, 1}, {6, true, 1}, {7, true, 2},
                 {50, true, 8}, {94, true, 15}, {95, true, 16}, {100, true, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume);
        ComposeVolumeFrame(canvas, images, OsdLayoutForDpi(BASE_DPI), c.volume);
        EXPECT_EQ(At(0, 0), 0u) << "the background is transparent";
        EXPECT_EQ(At(249, 249), 0u);
        EXPECT_EQ(At(10, 10), 0u) << "the panel's corners are transparent";
        EXPECT_EQ(At(SPEAKER.x, SPEAKER.y), WHITE);
        EXPECT_EQ(At(PANEL.x, PANEL.y) >> 24, 38u) << "the panel is faint";
        if (c.waves)
            EXPECT_EQ(At(WAVE.x, WAVE.y), WHITE);
        else
            EXPECT_EQ(At(WAVE.x, WAVE.y) >> 24, 38u) << "no waves at volume 0";
        // The middle of segment k is white exactly for k below the count;
        // where none is drawn the panel shows.
        for (INT k = 0; k < OSD_SEGMENTS; ++k) {
            ARGB middle = At(OSD_SEGMENT_X + OSD_SEGMENT_STEP * k + 4, OSD_SEGMENT_Y + 6);
            if (k < c.segments)
                EXPECT_EQ(middle, WHITE) << "segment " << k;
            else
                EXPECT_EQ(middle >> 24, 38u) << "segment " << k;
        }
        // Each segment is a 7 x 9 block in columns 1-7 and rows 2-10.
        if (c.segments > 0) {
            EXPECT_EQ(At(OSD_SEGMENT_X + 1, OSD_SEGMENT_Y + 2), WHITE);
            EXPECT_EQ(At(OSD_SEGMENT_X + 7, OSD_SEGMENT_Y + 10), WHITE);
            EXPECT_NE(At(OSD_SEGMENT_X + 1, OSD_SEGMENT_Y + 1), WHITE);
            EXPECT_NE(At(OSD_SEGMENT_X + 1, OSD_SEGMENT_Y + 11), WHITE);
        }
    }
}

TEST_F(IndicatorFrame, MissingImagesAreLeftOut) {
    OsdImages none = {NULL, NULL, NULL};
    ComposeVolumeFrame(canvas, none, OsdLayoutForDpi(BASE_DPI), 100);
    EXPECT_EQ(At(SPEAKER.x, SPEAKER.y), 0u);
    EXPECT_EQ(At(OSD_SEGMENT_X + 4, OSD_SEGMENT_Y + 6), 0u);
}

// --- a whole indicator ------------------------------------------------------------

DWORD fakeNow;
// Every reading of the clock moves it 200 ms on, so the hold passes in a
// few ticks and a whole indicator takes about two seconds.
DWORD WINAPI FastClock() { return fakeNow += 200; }
INT WINAPI StillVolume() { return 37; }
INT StillVolumeProc() { return StillVolume(); }

class IndicatorRun : public GraphicsLibrary {
protected:
    void SetUp() override {
        GraphicsLibrary::SetUp();
        saved = volumePlatform;
        volumePlatform.tickCount = FastClock;
        volumePlatform.masterVolume = StillVolumeProc;
        ASSERT_EQ(volumeOsdState.osdFree, 1);
    }
    void TearDown() override {
        // Never leave an indicator running into the next test.
        if (volumeOsdState.window != NULL) PostMessageW(volumeOsdState.window, WM_CLOSE, 1, 0);
        WaitUntil([] { return volumeOsdState.osdFree == 1; }, 10000);
        volumePlatform = saved;
        GraphicsLibrary::TearDown();
    }
    template <typename Predicate>
    static bool WaitUntil(Predicate done, DWORD timeout) {
        DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > timeout) return false;
            Sleep(10);
        }
        return true;
    }
    VolumePlatform saved;
};

TEST_F(IndicatorRun, OpensClickThroughOnTopWhereItBelongsThenFadesOutAndCloses) {
    volumeOsdState.fade.opacity = 9.98f;
    StartVolumeOsd();
    ASSERT_TRUE(WaitUntil([] { return volumeOsdState.window != NULL; }, 5000));
    HWND window = volumeOsdState.window;
    EXPECT_EQ(volumeOsdState.osdFree, 0);

    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - 250) / 2);
    EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYMAXIMIZED) - 250) / 2);
    EXPECT_EQ(rect.right - rect.left, 250);
    EXPECT_EQ(rect.bottom - rect.top, 250);
    LONG ex = GetWindowLongW(window, GWL_EXSTYLE);
    const LONG wanted = WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_LAYERED | WS_EX_TOOLWINDOW;
    EXPECT_EQ(ex & wanted, wanted);
    EXPECT_TRUE(IsWindowVisible(window));

    // A second start while it runs ends at once and leaves it alone.
    StartVolumeOsd();
    Sleep(100);
    EXPECT_EQ(volumeOsdState.window, window);

    ASSERT_TRUE(WaitUntil([] { return volumeOsdState.osdFree == 1; }, 10000))
        << "the indicator never closed";
    EXPECT_FALSE(IsWindow(window));
    EXPECT_LT(volumeOsdState.fade.opacity, 10.0f) << "closed by fading out";
    EXPECT_GT(volumeOsdState.fade.opacity, 9.0f);
    EXPECT_EQ(volumeOsdState.canvas, nullptr);
    EXPECT_EQ(volumeOsdState.surface.dc, (HDC)NULL) << "the kept surface goes with it";
    EXPECT_EQ(volumeOsdState.images.waves, nullptr);
}

// An open indicator follows the volume by itself: further reports start
// no thread at all, not even one that would end at once.
TEST_F(IndicatorRun, ReportsWhileOneIsOpenStartNoThread) {
    LONG before = threadsStarted;
    StartVolumeOsd();
    ASSERT_TRUE(WaitUntil([] { return volumeOsdState.window != NULL; }, 5000));
    ASSERT_GE(threadsStarted - before, 1) << "the count sees the indicator's thread";
    LONG open = threadsStarted;
    for (int i = 0; i < 20; ++i) StartVolumeOsd();
    Sleep(200);  // a thread started above would have begun by now
    EXPECT_EQ(threadsStarted - open, 0);
    EXPECT_NE(volumeOsdState.window, (HWND)NULL) << "the open indicator goes on";
}

// Two monitors side by side on the test's screen, the right one at 200 %.
INT TwoMonitors(MonitorGeometry* list, INT capacity) {
    if (capacity < 2) return 0;
    list[0] = {{0, 0, 640, 800}, {0, 0, 640, 770}, 96, TRUE};
    list[1] = {{640, 0, 1280, 800}, {640, 0, 1280, 770}, 192, FALSE};
    return 2;
}

TEST_F(IndicatorRun, OpensOnTheMonitorUnderThePointerAtItsScaleWithoutTakingTheFocus) {
    DisplayPlatform savedDisplay = displayPlatform;
    displayPlatform.monitors = TwoMonitors;
    POINT savedCursor;
    GetCursorPos(&savedCursor);
    SetCursorPos(1000, 400);
    HWND foreground = GetForegroundWindow();
    StartVolumeOsd();
    bool opened = WaitUntil([] { return volumeOsdState.window != NULL; }, 5000);
    displayPlatform = savedDisplay;
    SetCursorPos(savedCursor.x, savedCursor.y);
    ASSERT_TRUE(opened);

    HWND window = volumeOsdState.window;
    MonitorGeometry monitors[2];
    TwoMonitors(monitors, 2);
    IndicatorPlace place = PlaceIndicator(monitors, 2, POINT{1000, 400},
                                          GetSystemMetrics(SM_CYMAXIMIZED));
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_TRUE(EqualRect(&rect, &place.window));
    EXPECT_EQ(rect.left, 640 + (640 - 500) / 2) << "centred across the right monitor";
    EXPECT_EQ(rect.right - rect.left, 500);
    EXPECT_EQ(volumeOsdState.dpi, 192u);
    UINT width = 0;
    GdipGetImageWidth(volumeOsdState.images.waves, &width);
    EXPECT_EQ(width, 422u) << "the art drawn for 200 %";
    LONG ex = GetWindowLongW(window, GWL_EXSTYLE);
    EXPECT_EQ(ex & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW), WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
    EXPECT_NE(GetWindow(window, GW_OWNER), (HWND)NULL) << "owned: no taskbar button";
    EXPECT_EQ(GetForegroundWindow(), foreground);
    EXPECT_NE(GetForegroundWindow(), window);
}

}  // namespace
