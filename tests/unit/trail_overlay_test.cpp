// The gesture trail overlay: its decisions, its dialog template, and real
// overlays on the screen of the Wine desktop.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <gdiplus.h>
#include <process.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/settings.h"
#include "gesture/action_table.h"
#include "gesture/gesture_tracker.h"
#include "gesture/trail_logic.h"
#include "gesture/trail_overlay.h"
#include "input/hook_platform.h"
#include "input/mouse_hook.h"
#include "platform/display.h"
#include "platform/process_name.h"
#include "platform/resource_text.h"
#include "res/resource.h"
#include "tests/unit/hook_fixture.h"
#include "tests/unit/test_windows.h"
#include "tests/unit/ui_language.h"

namespace {

const COLORREF TRAIL_RGB = RGB(152, 204, 0);

// --- decisions ---------------------------------------------------------------

TEST(TrailLogic, OverlayOutlivesItsTimeOnlyMoreThan1500msAfterOpening) {
    const struct {
        DWORD openTick, now;
        BOOL expired;
    } cases[] = {
        {1000, 1000, FALSE},
        {1000, 2500, FALSE},  // exactly 1500 ms: still open
        {1000, 2501, TRUE},
        {1000, 60000, TRUE},
        // Across the wrap of the tick count the difference is unsigned.
        {0xFFFFFF00u, 0x000004DCu, FALSE},  // 1500 ms later
        {0xFFFFFF00u, 0x000004DDu, TRUE},   // 1501 ms later
        // A tick before the opening one is a wrapped, huge elapsed time.
        {5000, 4999, TRUE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OverlayExpired(c.openTick, c.now), c.expired)
            << "opened " << c.openTick << ", now " << c.now;
    }
}

TEST(TrailLogic, HintFontIsNinePointsTruncatedTowardZero) {
    const struct {
        INT logPixelsY, height;
    } cases[] = {
        {96, -12}, {120, -15}, {144, -18}, {72, -9},
        {100, -12},  // -12.5
        {110, -13},  // -13.75
        {192, -24},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HintFontHeight(c.logPixelsY), c.height) << c.logPixelsY << " dpi";
    }
}

TEST(TrailLogic, HintFaceFollowsTheMajorVersion) {
    const struct {
        DWORD major;
        const WCHAR* face;
    } cases[] = {
        {4, L"宋体"}, {5, L"宋体"}, {6, L"微软雅黑"}, {10, L"微软雅黑"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(HintFontFace(c.major), c.face) << "version " << c.major;
    }
}

// --- the dialog template ----------------------------------------------------

#pragma pack(push, 1)
struct DialogTemplateEx {
    WORD dlgVer;
    WORD signature;
    DWORD helpID;
    DWORD exStyle;
    DWORD style;
    WORD cDlgItems;
    short x, y, cx, cy;
    WORD menu, windowClass, title;  // each an empty string
};
#pragma pack(pop)
static_assert(sizeof(DialogTemplateEx) == 32, "template header");

TEST(TrailOverlayTemplate, IsABareLayeredTopmostPopupThatNeverActivatesOfThirtyTwoBytes) {
    HMODULE program = LoadLibraryExW(ProgramPath().c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, (HMODULE)NULL);
    HRSRC resource = FindResourceW(program, MAKEINTRESOURCEW(IDD_TRAIL_OVERLAY), RT_DIALOG);
    ASSERT_NE(resource, (HRSRC)NULL);
    EXPECT_EQ(SizeofResource(program, resource), 32u);
    DialogTemplateEx t;
    memcpy(&t, LockResource(LoadResource(program, resource)), sizeof t);
    FreeLibrary(program);

    EXPECT_EQ(t.dlgVer, 1);
    EXPECT_EQ(t.signature, 0xFFFF);
    EXPECT_EQ(t.helpID, 0u);
    EXPECT_EQ(t.exStyle, static_cast<DWORD>(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT |
                                            WS_EX_TOPMOST | WS_EX_NOACTIVATE));
    EXPECT_EQ(t.style, 0x80000000u) << "WS_POPUP alone: hidden, no caption, no font";
    EXPECT_EQ(t.cDlgItems, 0);
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.y, 0);
    EXPECT_EQ(t.cx, 0);
    EXPECT_EQ(t.cy, 0);
    EXPECT_EQ(t.menu, 0);
    EXPECT_EQ(t.windowClass, 0);
    EXPECT_EQ(t.title, 0);
}

// --- real overlays ------------------------------------------------------------

// A plain window of one colour that the overlay covers, so that the screen
// beneath the overlay has a known colour.
const WCHAR backdropClass[] = L"PwTrailBackdrop";
const COLORREF BACKDROP_RGB = RGB(40, 60, 200);
const RECT BACKDROP = {100, 100, 700, 500};
const POINT NEUTRAL = {1000, 700};  // outside the backdrop

LRESULT CALLBACK BackdropProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(BACKDROP_RGB);
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Pumps this thread's messages (the backdrop's) until `done` or `ms` pass.
template <typename Done>
bool PumpUntil(Done done, DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        if (done()) return true;
        if (GetTickCount() - start > ms) return false;
        Sleep(5);
    }
}

void Pump(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

COLORREF ScreenPixel(POINT p) {
    HDC screen = GetDC(NULL);
    COLORREF colour = GetPixel(screen, p.x, p.y);
    ReleaseDC(NULL, screen);
    return colour;
}

struct WindowSearch {
    const WCHAR* className;
    HWND owner;  // NULL: any
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM lParam) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    WCHAR name[64] = L"";
    GetClassNameW(window, name, 64);
    if (process == GetCurrentProcessId() && lstrcmpW(name, search->className) == 0 &&
        (search->owner == NULL || GetWindow(window, GW_OWNER) == search->owner))
        search->found.push_back(window);
    return TRUE;
}

// Top-level windows of this process of a class (and owner).
std::vector<HWND> ProcessWindows(const WCHAR* className, HWND owner = NULL) {
    WindowSearch search = {className, owner, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND HintOf(HWND overlay) {
    std::vector<HWND> hints = ProcessWindows(TOOLTIPS_CLASSW, overlay);
    return hints.size() == 1 ? hints[0] : NULL;
}

class TrailOverlayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&gdiplusToken, &input, NULL);
        WNDCLASSW wc = {};
        wc.lpfnWndProc = BackdropProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.hCursor = LoadCursorW(NULL, IDC_ARROW);
        wc.lpszClassName = backdropClass;
        RegisterClassW(&wc);
    }
    static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(gdiplusToken); }

    void SetUp() override {
        saved = settings;
        savedPlatform = hookPlatform;
        settings.gestureTrail = 1;
        // Away from the backdrop, so that no hint pops up over it.
        SetCursorPos(NEUTRAL.x, NEUTRAL.y);
        ASSERT_TRUE(PumpUntil([] { return overlayFree == 1; }, 5000)) << "an overlay is left over";
        backdrop = CreateWindowExW(0, backdropClass, L"backdrop", WS_POPUP | WS_VISIBLE,
                                   BACKDROP.left, BACKDROP.top, BACKDROP.right - BACKDROP.left,
                                   BACKDROP.bottom - BACKDROP.top, NULL, NULL,
                                   GetModuleHandleW(NULL), NULL);
        ASSERT_NE(backdrop, (HWND)NULL);
        POINT centre = {(BACKDROP.left + BACKDROP.right) / 2, (BACKDROP.top + BACKDROP.bottom) / 2};
        ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(centre) == BACKDROP_RGB; }, 10000))
            << "the backdrop never showed";
    }

    void TearDown() override {
        EndGesture(openedTick);
        if (!PumpUntil([] { return overlayFree == 1; }, 5000)) {
            HWND overlay = TrailOverlayWindow();
            DWORD_PTR result;
            if (overlay != NULL)
                SendMessageTimeoutW(overlay, WM_CLOSE, 1, 0, SMTO_NORMAL, 2000, &result);
            PumpUntil([] { return overlayFree == 1; }, 5000);
        }
        if (backdrop != NULL) DestroyWindow(backdrop);
        settings = saved;
        hookPlatform = savedPlatform;
    }

    // Starts an overlay the way a press does and waits until its
    // initialisation is through: the hint holds its tool only at the end.
    HWND OpenOverlay(POINT press) {
        openedTick = GetTickCount();
        BeginGesture(press, openedTick);
        if (!PumpUntil([] { return TrailOverlayWindow() != NULL; }, 10000)) return NULL;
        HWND overlay = TrailOverlayWindow();
        if (!PumpUntil(
                [&] {
                    HWND hint = HintOf(overlay);
                    return hint != NULL && SendMessageW(hint, TTM_GETTOOLCOUNT, 0, 0) == 1;
                },
                5000))
            return NULL;
        return overlay;
    }

    // Feeds moves as the hook does; the press tick keeps them within the
    // gesture's budget however slow this machine is.
    void Move(const std::vector<POINT>& points) {
        for (POINT p : points) TrackGesture(p, openedTick);
    }

    // Ends the gesture as its release does, within its budget; TRUE once
    // its overlay is gone.
    bool ReleaseAndWait() {
        EndGesture(openedTick);
        return PumpUntil([] { return overlayFree == 1; }, 5000);
    }

    // The trail of the open gesture as its overlay would draw it.
    static INT TrailCount() {
        static POINT buffer[TRAIL_CAPACITY];
        return CopyTrailPoints(gestureState.number, buffer, TRAIL_CAPACITY);
    }

    static ULONG_PTR gdiplusToken;
    Settings saved;
    HookPlatform savedPlatform;
    HWND backdrop = NULL;
    DWORD openedTick = 0;
};

ULONG_PTR TrailOverlayTest::gdiplusToken;

// A drag to the right and then down, in 10 px steps, inside the backdrop.
std::vector<POINT> RightThenDown(POINT press) {
    std::vector<POINT> points;
    for (int i = 1; i <= 20; ++i) points.push_back({press.x + 10 * i, press.y});
    for (int i = 1; i <= 10; ++i) points.push_back({press.x + 200, press.y + 10 * i});
    return points;
}

TEST_F(TrailOverlayTest, TrailShowsInGreenOverTheScreenWhichStaysVisibleAround) {
    const POINT press = {200, 200};
    HWND overlay = OpenOverlay(press);
    ASSERT_NE(overlay, (HWND)NULL);

    LONG exStyle = GetWindowLongW(overlay, GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_LAYERED);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_FALSE(exStyle & WS_EX_TRANSPARENT) << "the hint needs the mouse";
    RECT rect;
    GetWindowRect(overlay, &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(rect.bottom, GetSystemMetrics(SM_CYSCREEN));

    Move(RightThenDown(press));
    // On the segments (between points and at them), the trail's colour.
    const POINT onTrail[] = {{205, 200}, {300, 200}, {395, 200}, {400, 250}, {400, 295}};
    // Beside the trail, the backdrop: the overlay hides nothing.
    const POINT offTrail[] = {{300, 230}, {150, 150}, {600, 450}, {380, 280}, {300, 190}};
    // Waits for both, so that the checks below look at a settled screen.
    bool drawn = PumpUntil(
        [&] {
            for (POINT p : onTrail)
                if (ScreenPixel(p) != TRAIL_RGB) return false;
            for (POINT p : offTrail)
                if (ScreenPixel(p) != BACKDROP_RGB) return false;
            return true;
        },
        1200);
    EXPECT_TRUE(IsWindowVisible(overlay));
    for (POINT p : onTrail) {
        EXPECT_EQ(ScreenPixel(p), TRAIL_RGB) << "on the trail at " << p.x << "," << p.y;
    }
    for (POINT p : offTrail) {
        EXPECT_EQ(ScreenPixel(p), BACKDROP_RGB) << "beside the trail at " << p.x << "," << p.y;
    }
    // Across the horizontal stroke: a pen about 3.5 px wide, anti-aliased
    // at its edges or not, leaves three to five pixels of its full colour.
    int across = 0;
    for (int y = 190; y <= 210; ++y) across += ScreenPixel({300, y}) == TRAIL_RGB;
    EXPECT_GE(across, 3);
    EXPECT_LE(across, 5);
    ASSERT_TRUE(drawn);
}

TEST_F(TrailOverlayTest, TrailKeepsUpWithMovesThatArriveWhileItPaints) {
    // Moves come while the overlay repaints; the repaint after the last one
    // must still draw the end of the stroke.  Three strokes, since a move
    // lost that way is a matter of timing.
    const POINT press = {150, 150};
    HWND overlay = OpenOverlay(press);
    ASSERT_NE(overlay, (HWND)NULL);
    for (int stroke = 0; stroke < 3; ++stroke) {
        const LONG y = 150 + 100 * stroke;
        TrackGesture({150, y}, openedTick);
        for (int i = 1; i <= 60; ++i) {
            TrackGesture({150 + 8 * i, y}, openedTick);
            Sleep(1);
        }
        const POINT end = {150 + 8 * 60 - 1, y};
        EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(end) == TRAIL_RGB; }, 300))
            << "the end of stroke " << stroke << " was never drawn";
    }
}

TEST_F(TrailOverlayTest, ReleaseClosesTheOverlayAndTakesTheTrailOff) {
    const POINT press = {200, 200};
    HWND overlay = OpenOverlay(press);
    ASSERT_NE(overlay, (HWND)NULL);
    Move(RightThenDown(press));
    ASSERT_EQ(TrailCount(), 31);
    ASSERT_TRUE(PumpUntil([] { return ScreenPixel({300, 200}) == TRAIL_RGB; }, 1200));

    DWORD gesture = gestureState.number;
    EndGesture(openedTick);
    EXPECT_FALSE(IsTrailOf(gesture)) << "the trail outlived its gesture";
    EXPECT_TRUE(PumpUntil([] { return overlayFree == 1; }, 5000));
    EXPECT_EQ(TrailOverlayWindow(), (HWND)NULL);
    EXPECT_FALSE(IsWindow(overlay));
    EXPECT_TRUE(PumpUntil([] { return ScreenPixel({300, 200}) == BACKDROP_RGB; }, 3000))
        << "the trail stays on screen after the close";
}

// A desk with a monitor at 200 % left of and above the primary one: the
// virtual screen starts at (-1280, -200).  Only the primary part shows on
// the test's screen.
const RECT WIDE_DESK = {-1280, -200, 1280, 800};
RECT WideDesk() { return WIDE_DESK; }
UINT TwiceTheScale(HMONITOR) { return 192; }

TEST_F(TrailOverlayTest, OnADeskOfSeveralMonitorsItSpansThemAllAndDrawsWhereThePointerWas) {
    DisplayPlatform savedDisplay = displayPlatform;
    displayPlatform.virtualScreen = WideDesk;
    displayPlatform.monitorDpi = TwiceTheScale;
    const POINT press = {200, 300};
    HWND overlay = OpenOverlay(press);
    displayPlatform = savedDisplay;
    ASSERT_NE(overlay, (HWND)NULL);

    RECT rect;
    GetWindowRect(overlay, &rect);
    EXPECT_TRUE(EqualRect(&rect, &WIDE_DESK)) << rect.left << "," << rect.top << " " << rect.right
                                              << "," << rect.bottom;
    EXPECT_EQ(gestureState.dpi, 192u) << "the press's monitor";
    std::vector<POINT> right;
    for (int i = 1; i <= 20; ++i) right.push_back({press.x + 10 * i, press.y});
    Move(right);
    // Drawn at the screen points, though they lie 1280 px right of and
    // 200 px below the overlay's corner; and twice as thick as at 96 dpi.
    const POINT onTrail = {300, 300};
    // Beside it, on the backdrop.
    const POINT offTrail[] = {{300, 280}, {600, 450}};
    // Waits for a settled screen: Wine may show a layered window for a
    // moment before its colour key is in force.
    PumpUntil(
        [&] {
            for (POINT p : offTrail)
                if (ScreenPixel(p) != BACKDROP_RGB) return false;
            return ScreenPixel(onTrail) == TRAIL_RGB;
        },
        1200);
    ASSERT_EQ(ScreenPixel(onTrail), TRAIL_RGB) << "no trail where the pointer went";
    for (POINT p : offTrail) EXPECT_EQ(ScreenPixel(p), BACKDROP_RGB) << p.x << "," << p.y;
    int across = 0;
    for (int y = 285; y <= 315; ++y) across += ScreenPixel({300, y}) == TRAIL_RGB;
    EXPECT_GE(across, 6);
    EXPECT_LE(across, 9);
}

TEST_F(TrailOverlayTest, SecondStartForTheSameGestureChangesNothing) {
    HWND overlay = OpenOverlay({200, 200});
    ASSERT_NE(overlay, (HWND)NULL);

    void* gesture = reinterpret_cast<void*>(static_cast<ULONG_PTR>(gestureState.number));
    HANDLE second =
        reinterpret_cast<HANDLE>(_beginthreadex(NULL, 0, TrailOverlayThread, gesture, 0, NULL));
    ASSERT_NE(second, (HANDLE)NULL);
    EXPECT_EQ(WaitForSingleObject(second, 1000), WAIT_OBJECT_0) << "it opened a second overlay";
    CloseHandle(second);
    StartTrailOverlay(gestureState.number);
    Pump(300);

    EXPECT_EQ(TrailOverlayWindow(), overlay);
    EXPECT_TRUE(IsWindow(overlay));
    EXPECT_EQ(overlayFree, 0);
    EXPECT_EQ(ProcessWindows(L"#32770").size(), 1u);
}

TEST_F(TrailOverlayTest, OverlayClosesItselfShortlyAfter1500ms) {
    HWND overlay = OpenOverlay({200, 200});
    ASSERT_NE(overlay, (HWND)NULL);
    Move(RightThenDown({200, 200}));

    ASSERT_TRUE(PumpUntil([] { return TrailOverlayWindow() == NULL; }, 6000))
        << "still open after 6 s";
    DWORD closedTick = GetTickCount();
    EXPECT_GT(closedTick - openedTick, 1500u) << "closed before its time";
    EXPECT_GT(closedTick - overlayOpenTick, 1500u);
    // The next 40 ms tick closes it; a busy machine may be late.
    EXPECT_LT(closedTick - overlayOpenTick, 3000u);
    EXPECT_TRUE(PumpUntil([] { return overlayFree == 1; }, 5000));
    EXPECT_FALSE(IsWindow(overlay));
    EXPECT_TRUE(PumpUntil([] { return ScreenPixel({300, 200}) == BACKDROP_RGB; }, 3000))
        << "the trail stays on screen after the overlay's time";
}

// Holds the overlay's thread in its message loop, as a thread that is busy
// or stalled elsewhere would be held, and counts the closes that reach it.
const UINT HOLD_MESSAGE = WM_APP + 7;
struct OverlayHold {
    HHOOK hook;
    HANDLE held;     // set once the thread is held
    HANDLE release;  // set to let it go on
    volatile LONG closes;
};
OverlayHold hold;

LRESULT CALLBACK HoldOverlayThread(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        if (message->message == WM_CLOSE) InterlockedIncrement(&hold.closes);
        if (message->message == HOLD_MESSAGE) {
            SetEvent(hold.held);
            WaitForSingleObject(hold.release, 10000);
        }
    }
    return CallNextHookEx(hold.hook, code, wParam, lParam);
}

// The hook's own handling of an event, as MouseHookProc gets it; returns
// how long it took in milliseconds.
double TimedHook(DWORD tick, UINT message, POINT point) {
    FakeInput::tick = tick;
    MSLLHOOKSTRUCT event = {};
    event.pt = point;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    MouseHookProc(HC_ACTION, message, reinterpret_cast<LPARAM>(&event));
    QueryPerformanceCounter(&end);
    return (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart;
}

TEST_F(TrailOverlayTest, HookNeverWaitsForABusyOverlayAndTheNextGestureGetsItsOwn) {
    hookPlatform.tickCount = FakeInput::Tick;
    hookPlatform.asyncKeyState = FakeInput::Key;
    hookPlatform.keyState = FakeInput::Key;
    memset(FakeInput::keys, 0, sizeof FakeInput::keys);
    FakeInput::Hold(VK_MENU);
    settings.mouseGesture = 1;
    settings.gestureHotkey = VK_MENU;
    settings.deviceRight = 0;

    // A gesture along y = 200 with its trail on screen.
    const DWORD t = 100000;
    TimedHook(t, WM_RBUTTONDOWN, POINT{200, 200});
    ASSERT_TRUE(PumpUntil([] { return TrailOverlayWindow() != NULL; }, 10000));
    HWND first = TrailOverlayWindow();
    for (int i = 1; i <= 20; ++i) TimedHook(t + i, WM_MOUSEMOVE, POINT{200 + 10 * i, 200});
    ASSERT_TRUE(PumpUntil([] { return ScreenPixel({300, 200}) == TRAIL_RGB; }, 1200));

    hold.held = CreateEventW(NULL, TRUE, FALSE, NULL);
    hold.release = CreateEventW(NULL, TRUE, FALSE, NULL);
    hold.closes = 0;
    hold.hook = SetWindowsHookExW(WH_GETMESSAGE, HoldOverlayThread, NULL,
                                  GetWindowThreadProcessId(first, NULL));
    ASSERT_NE(hold.hook, (HHOOK)NULL);
    PostMessageW(first, HOLD_MESSAGE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(hold.held, 5000), WAIT_OBJECT_0);

    // While the overlay's thread is held: moves after the budget, the
    // release, and at once the next gesture along y = 400.
    double slowest = 0;
    for (int i = 1; i <= 5; ++i)
        slowest = std::max(slowest, TimedHook(t + GESTURE_BUDGET_MS + i, WM_MOUSEMOVE,
                                              POINT{400, 200 + 10 * i}));
    slowest = std::max(slowest, TimedHook(t + GESTURE_BUDGET_MS + 10, WM_RBUTTONUP,
                                          POINT{400, 250}));
    const DWORD next = t + 2000;
    slowest = std::max(slowest, TimedHook(next, WM_RBUTTONDOWN, POINT{200, 400}));
    for (int i = 1; i <= 20; ++i)
        slowest = std::max(slowest, TimedHook(next + i, WM_MOUSEMOVE, POINT{200 + 10 * i, 400}));
    SetEvent(hold.release);
    EXPECT_LT(slowest, 20.0) << "the hook waited for the overlay's thread";

    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(first); }, 5000)) << "the first overlay stayed";
    EXPECT_EQ(hold.closes, 1) << "one close per gesture";
    UnhookWindowsHookEx(hold.hook);
    CloseHandle(hold.held);
    CloseHandle(hold.release);

    // The next gesture's trail, drawn by an overlay of its own, and nothing
    // of the first one's.
    EXPECT_TRUE(PumpUntil([] { return TrailOverlayWindow() != NULL; }, 5000))
        << "the next gesture got no overlay";
    PumpUntil(
        [] {
            return ScreenPixel({300, 400}) == TRAIL_RGB && ScreenPixel({300, 200}) == BACKDROP_RGB;
        },
        3000);
    EXPECT_EQ(ScreenPixel({300, 400}), TRAIL_RGB) << "no trail for the next gesture";
    EXPECT_EQ(ScreenPixel({300, 200}), BACKDROP_RGB) << "the first gesture's trail is still drawn";
    TimedHook(next + 100, WM_RBUTTONUP, POINT{400, 400});
}

TEST_F(TrailOverlayTest, HintCoversTheScreenWithItsTextAndFont) {
    HWND overlay = OpenOverlay({200, 200});
    ASSERT_NE(overlay, (HWND)NULL);
    HWND hint = HintOf(overlay);
    ASSERT_NE(hint, (HWND)NULL);

    EXPECT_EQ(SendMessageW(hint, TTM_GETTOOLCOUNT, 0, 0), 1);
    WCHAR text[128] = L"";
    TOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageW(hint, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)));
    // The overlay's thread loads it in the user's language.
    HMODULE self = GetModuleHandleW(NULL);
    EXPECT_EQ(std::wstring(text), StringTableOf(self, UserStringLanguage())[IDS_TRAIL_HINT]);
    EXPECT_EQ(tool.hwnd, overlay);
    EXPECT_EQ(tool.uId, 0u);
    EXPECT_TRUE(tool.uFlags & TTF_SUBCLASS);
    EXPECT_EQ(tool.rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(tool.rect.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(GetWindowLongW(hint, GWL_STYLE) & TTS_ALWAYSTIP);

    // The tooltip draws with the overlay's own font (Wine's keeps a copy of
    // its own): nine points on this screen, unlike a tooltip left with its
    // default font.
    EXPECT_EQ(hintWindow, hint);
    HFONT font = hintFont;
    LOGFONTW made = {}, used = {}, plain = {};
    ASSERT_TRUE(GetObjectW(font, sizeof made, &made));
    ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hint, WM_GETFONT, 0, 0)),
                           sizeof used, &used));
    EXPECT_EQ(used.lfHeight, made.lfHeight);
    EXPECT_EQ(used.lfWeight, made.lfWeight);
    EXPECT_STREQ(used.lfFaceName, made.lfFaceName);
    HDC screen = GetDC(NULL);
    INT logPixelsY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(NULL, screen);
    EXPECT_LT(used.lfHeight, 0) << "a character height";
    EXPECT_NEAR(-used.lfHeight * 72.0 / logPixelsY, HINT_FONT_POINTS, 0.99);
    HWND bare = CreateWindowExW(0, TOOLTIPS_CLASSW, NULL, 0, 0, 0, 0, 0, NULL, NULL,
                                GetModuleHandleW(NULL), NULL);
    ASSERT_NE(bare, (HWND)NULL);
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(bare, WM_GETFONT, 0, 0)), sizeof plain,
               &plain);
    DestroyWindow(bare);
    EXPECT_TRUE(plain.lfHeight != used.lfHeight || lstrcmpW(plain.lfFaceName, used.lfFaceName) != 0)
        << "the hint kept the tooltip's default font";

    ASSERT_TRUE(ReleaseAndWait());
    EXPECT_FALSE(IsWindow(hint));
    EXPECT_EQ(GetObjectType(font), 0u) << "the hint's font outlives the overlay";
    EXPECT_EQ(hintFont, (HFONT)NULL);
    EXPECT_EQ(hintWindow, (HWND)NULL);
}

// The hint's text as its tool holds it now.
std::wstring HintText(HWND hint) {
    WCHAR text[256] = L"";
    TOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.lpszText = text;
    if (!SendMessageW(hint, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool))) return L"";
    return text;
}

std::wstring Text(UINT id) {
    WCHAR text[128];
    LoadResourceText(id, text);
    return text;
}

TEST_F(TrailOverlayTest, HintNamesTheActionOfTheArrowsSoFarForTheProgramUnderThePress) {
    // The program's own INI file, which the overlay reads: → is bound for
    // every program, →↓ for this one (the backdrop's) alone.
    WCHAR ini[MAX_PATH], exe[MAX_PATH];
    ASSERT_TRUE(IniPath(ini));
    ASSERT_TRUE(GetProcessExeName(GetCurrentProcessId(), exe));
    std::wstring bindings = std::wstring(L"\xFEFF[鼠标手势]\r\n→=4\r\n→↓=3\r\n[鼠标手势:") + exe +
                            L"]\r\n→↓=按键:BrowserBack\r\n";
    HANDLE file = CreateFileW(ini, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD written;
    WriteFile(file, bindings.c_str(), static_cast<DWORD>(bindings.size() * sizeof(WCHAR)),
              &written, NULL);
    CloseHandle(file);

    const POINT press = {200, 200};
    HWND overlay = OpenOverlay(press);
    ASSERT_NE(overlay, (HWND)NULL);
    HWND hint = HintOf(overlay);
    ASSERT_NE(hint, (HWND)NULL);
    EXPECT_EQ(HintText(hint), Text(IDS_TRAIL_HINT)) << "no arrows yet";

    std::vector<POINT> points = RightThenDown(press);
    WCHAR expected[256];
    Move(std::vector<POINT>(points.begin(), points.begin() + 20));
    wsprintfW(expected, Text(IDS_TRAIL_HINT_ACTION).c_str(), L"→",
              Text(FindGestureAction(4)->nameId).c_str());
    EXPECT_TRUE(PumpUntil([&] { return HintText(hint) == expected; }, 2000))
        << testing::PrintToString(HintText(hint));

    Move(std::vector<POINT>(points.begin() + 20, points.end()));
    wsprintfW(expected, Text(IDS_TRAIL_HINT_ACTION).c_str(), L"→↓", L"BrowserBack");
    EXPECT_TRUE(PumpUntil([&] { return HintText(hint) == expected; }, 2000))
        << testing::PrintToString(HintText(hint));

    // Back left: arrows bound to nothing.
    std::vector<POINT> left;
    for (int i = 1; i <= 20; ++i) left.push_back({press.x + 200 - 10 * i, press.y + 100});
    Move(left);
    wsprintfW(expected, Text(IDS_TRAIL_HINT_ACTION).c_str(), L"→↓←",
              Text(IDS_TRAIL_HINT_NONE).c_str());
    EXPECT_TRUE(PumpUntil([&] { return HintText(hint) == expected; }, 2000))
        << testing::PrintToString(HintText(hint));
    EXPECT_TRUE(ReleaseAndWait());
    DeleteFileW(ini);
}

TEST_F(TrailOverlayTest, HintAppearsWhenThePointerRestsOnTheTrail) {
    const POINT press = {200, 200};
    HWND overlay = OpenOverlay(press);
    ASSERT_NE(overlay, (HWND)NULL);
    Move(RightThenDown(press));
    ASSERT_TRUE(PumpUntil([] { return ScreenPixel({300, 200}) == TRAIL_RGB; }, 1200));
    HWND hint = HintOf(overlay);
    ASSERT_NE(hint, (HWND)NULL);
    EXPECT_FALSE(IsWindowVisible(hint));

    // Where the colour key leaves the overlay transparent the mouse goes
    // to the window beneath; the trail itself is the overlay's.
    SetCursorPos(300, 200);
    Pump(50);
    SetCursorPos(301, 200);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(hint) != 0; }, 1200))
        << "no hint within 1.2 s of resting on the trail";
    SetCursorPos(NEUTRAL.x, NEUTRAL.y);
}

TEST_F(TrailOverlayTest, RepeatedOverlaysLeaveNoObjectsBehind) {
    std::vector<HFONT> fonts;
    auto cycle = [&] {
        const POINT press = {200, 200};
        if (OpenOverlay(press) == NULL) return false;
        fonts.push_back(hintFont);
        Move(RightThenDown(press));
        PumpUntil([] { return ScreenPixel({300, 200}) == TRAIL_RGB; }, 1200);
        return ReleaseAndWait();
    };
    ASSERT_TRUE(cycle());  // the first use loads the libraries' own objects
    Pump(200);
    HANDLE process = GetCurrentProcess();
    DWORD gdiBefore = GetGuiResources(process, GR_GDIOBJECTS);
    DWORD userBefore = GetGuiResources(process, GR_USEROBJECTS);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(cycle()) << "cycle " << i;
    Pump(200);

    // Windows counts the objects of a process.  Wine's GetGuiResources
    // reports none at all, so there the checks below carry the test.
    EXPECT_LE(GetGuiResources(process, GR_GDIOBJECTS), gdiBefore);
    EXPECT_LE(GetGuiResources(process, GR_USEROBJECTS), userBefore);
    for (size_t i = 0; i < fonts.size(); ++i) {
        EXPECT_NE(fonts[i], (HFONT)NULL) << "overlay " << i << " had no font";
        EXPECT_EQ(GetObjectType(fonts[i]), 0u) << "the font of overlay " << i << " is still there";
    }
    EXPECT_TRUE(ProcessWindows(TOOLTIPS_CLASSW).empty()) << "hints left behind";
    EXPECT_TRUE(ProcessWindows(L"#32770").empty()) << "overlays left behind";
}

}  // namespace
