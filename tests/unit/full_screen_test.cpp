// Full screen: when the program in front counts as full screen, and what
// the hook then leaves alone.
#include <gtest/gtest.h>
#include <windows.h>

#include "config/exclusion.h"
#include "gesture/gesture_tracker.h"
#include "input/wheel_forward.h"
#include "platform/full_screen.h"
#include "tests/unit/hook_fixture.h"

namespace {

// Monitor rectangles in virtual-screen pixels: the second monitor lies right of the primary and is
// 56 pixels shorter (1080 - 1024), so BOTH is their union, 3200 by 1080.
const RECT PRIMARY = {0, 0, 1920, 1080};
const RECT RIGHT_OF_IT = {1920, 0, 3200, 1024};
const RECT BOTH = {0, 0, 3200, 1080};
const INT ACCEPTS_NOTIFICATIONS = 5;  // an ordinary desktop
const INT BUSY = 2;                   // some full-screen program, in the shell's eyes
const INT NOT_PRESENT = 1;            // locked, or a screen saver

// Builds the view of a window in front at `window` on `monitor`, with the system accepting
// notifications and with the clip and the virtual screen both equal to BOTH. Each case below then
// changes only the field it is about.
FullScreenView Front(RECT window, RECT monitor = PRIMARY) {
    FullScreenView view = {};
    view.hasFront = TRUE;
    view.front = window;
    view.monitor = monitor;
    view.notification = ACCEPTS_NOTIFICATIONS;
    view.clip = BOTH;
    view.virtualScreen = BOTH;
    return view;
}

TEST(FullScreen, DecidedFromTheWindowInFrontItsMonitorTheSystemAndTheClip) {
    FullScreenView desktop = Front(PRIMARY);
    desktop.frontIsShell = TRUE;
    FullScreenView overlay = Front(PRIMARY);
    overlay.frontClickThrough = TRUE;
    // This rectangle covers the monitor, yet the frontFramedMaximised flag makes the expected
    // verdict FALSE: the flag, not the size, rules it out.
    FullScreenView maximised = Front(RECT{-8, -8, 1928, 1088});  // hidden taskbar: it covers all
    maximised.frontFramedMaximised = TRUE;
    FullScreenView borderlessMaximised = Front(RECT{0, 0, 1920, 1080});  // no caption: a game's
    FullScreenView minimised = Front(PRIMARY);
    minimised.hasFront = FALSE;
    FullScreenView clipped = Front(RECT{100, 100, 900, 700});
    // The clip lies inside the window, inset 8 on three sides and 30 at the top, so full screen is
    // expected, with the area still the monitor's.
    clipped.clip = RECT{108, 130, 892, 692};
    FullScreenView clippedElsewhere = Front(RECT{100, 100, 900, 700});
    clippedElsewhere.clip = RECT{1000, 100, 1500, 700};  // not by the window in front
    FullScreenView clipToEverything = Front(RECT{100, 100, 900, 700});
    // A clip reaching past the virtual screen on every side confines nothing, so it does not make
    // the window full screen.
    clipToEverything.clip = RECT{-10, -10, 4000, 2000};
    FullScreenView noClipKnown = Front(RECT{100, 100, 900, 700});
    // An empty clip rectangle stands for a clip that could not be read; it counts for nothing.
    noClipKnown.clip = RECT{0, 0, 0, 0};
    FullScreenView direct3d = Front(RECT{100, 100, 900, 700});
    direct3d.notification = NOTIFICATION_STATE_DIRECT3D;
    // Direct3D is reported with no window in front and an empty rectangle, yet full screen with
    // direct3d set and PRIMARY as the area is expected.
    FullScreenView direct3dNoWindow = Front(RECT{0, 0, 0, 0});
    direct3dNoWindow.hasFront = FALSE;
    direct3dNoWindow.notification = NOTIFICATION_STATE_DIRECT3D;
    FullScreenView presentation = Front(RECT{100, 100, 900, 700});
    presentation.notification = NOTIFICATION_STATE_PRESENTATION;
    FullScreenView busy = Front(RECT{100, 100, 900, 700});
    busy.notification = BUSY;
    FullScreenView locked = Front(RECT{100, 100, 900, 700});
    locked.notification = NOT_PRESENT;
    FullScreenView unknown = Front(PRIMARY);
    unknown.notification = NOTIFICATION_STATE_UNKNOWN;

    // Each row gives the expected fullScreen and direct3d flags and the area expected when the
    // verdict is full screen. Rows expected FALSE still name PRIMARY, but their area is never
    // compared.
    const struct {
        const char* name;
        FullScreenView view;
        BOOL fullScreen;
        BOOL direct3d;
        RECT area;
    } cases[] = {
        {"a window exactly the monitor's size", Front(PRIMARY), TRUE, FALSE, PRIMARY},
        {"a window larger than its monitor", Front(RECT{-20, -20, 1940, 1100}), TRUE, FALSE,
         PRIMARY},
        {"one pixel short of the monitor", Front(RECT{0, 0, 1920, 1079}), FALSE, FALSE, PRIMARY},
        {"an ordinary window", Front(RECT{100, 100, 900, 700}), FALSE, FALSE, PRIMARY},
        {"full screen on the second monitor", Front(RIGHT_OF_IT, RIGHT_OF_IT), TRUE, FALSE,
         RIGHT_OF_IT},
        {"the second monitor's size, on the first", Front(RIGHT_OF_IT, PRIMARY), FALSE, FALSE,
         PRIMARY},
        {"spanning both monitors", Front(BOTH, PRIMARY), TRUE, FALSE, PRIMARY},
        {"the desktop or the shell", desktop, FALSE, FALSE, PRIMARY},
        {"a click-through overlay the monitor's size", overlay, FALSE, FALSE, PRIMARY},
        {"a maximised window with a caption", maximised, FALSE, FALSE, PRIMARY},
        {"a borderless window the monitor's size", borderlessMaximised, TRUE, FALSE, PRIMARY},
        {"no window in front", minimised, FALSE, FALSE, PRIMARY},
        {"the cursor confined within the window in front", clipped, TRUE, FALSE, PRIMARY},
        {"the cursor confined elsewhere", clippedElsewhere, FALSE, FALSE, PRIMARY},
        {"a clip wider than the screens", clipToEverything, FALSE, FALSE, PRIMARY},
        {"no clip read", noClipKnown, FALSE, FALSE, PRIMARY},
        {"the system reports Direct3D full screen", direct3d, TRUE, TRUE, PRIMARY},
        {"Direct3D with no window of its own in front", direct3dNoWindow, TRUE, TRUE, PRIMARY},
        {"presentation mode", presentation, TRUE, FALSE, PRIMARY},
        {"busy, said of any full-screen window", busy, FALSE, FALSE, PRIMARY},
        {"locked or a screen saver", locked, FALSE, FALSE, PRIMARY},
        {"no report, a full-screen window", unknown, TRUE, FALSE, PRIMARY},
    };
    for (const auto& c : cases) {
        // Tags every failure in this iteration with the row's name, since all rows share the same
        // checks.
        SCOPED_TRACE(c.name);
        FullScreenVerdict verdict = JudgeFullScreen(c.view);
        EXPECT_EQ(verdict.fullScreen, c.fullScreen);
        EXPECT_EQ(verdict.direct3d, c.direct3d);
        if (verdict.fullScreen) {
            EXPECT_TRUE(EqualRect(&verdict.area, &c.area));
        }
    }
}

// The hook while a full-screen program is on the left monitor: its input
// goes on as it came, the other monitor keeps every feature, and the
// de-bounce filters keep working there too.
class FullScreenHook : public HookFixture {
protected:
    // Forces the shared verdict instead of judging a real screen: a non-Direct3D program covering
    // {0, 0, 800, 600}. IN_GAME falls inside it, and BESIDE_IT, with its negative x, falls
    // outside.
    void SetUp() override {
        HookFixture::SetUp();
        // Saved so that TearDown can put back the process-wide verdict that other tests read.
        savedFullScreen = fullScreen;
        fullScreen.fullScreen = TRUE;
        fullScreen.direct3d = FALSE;
        fullScreen.area = RECT{0, 0, 800, 600};
        // Trail off, no gesture active and an empty exclusion list, so that only the full-screen
        // rule decides whether a press starts a gesture.
        settings.gestureTrail = 0;
        gestureState.active = 0;
        ReplaceExclusionList(L"", 0);
    }
    void TearDown() override {
        fullScreen = savedFullScreen;
        HookFixture::TearDown();
    }
    FullScreenVerdict savedFullScreen;
};

const POINT IN_GAME = {400, 300};
const POINT BESIDE_IT = {-300, 300};  // a monitor left of it

TEST_F(FullScreenHook, NoGestureStartsOverItAndItsRightButtonIsDebouncedAsUsual) {
    settings.deviceRight = 1;
    settings.fixClick = 1;
    settings.clickInterval = 100;
    // With Alt held, a right press elsewhere starts a gesture, as the press at 2000 shows.
    FakeInput::Hold(VK_MENU);
    EXPECT_FALSE(Send(1000, WM_RBUTTONDOWN, 0, IN_GAME)) << "the press goes to the program";
    EXPECT_EQ(gestureState.active, 0);
    EXPECT_FALSE(Send(1060, WM_RBUTTONUP, 0, IN_GAME));
    // This press comes 90 ms after the one at 1000, under the 100 ms clickInterval, so the click
    // filter swallows it even over the program.
    EXPECT_TRUE(Send(1090, WM_RBUTTONDOWN, 0, IN_GAME)) << "a bounce 90 ms after the press";

    // The press comes 910 ms after the one at 1090, so it is no bounce; outside the area it starts
    // a gesture.
    EXPECT_TRUE(Send(2000, WM_RBUTTONDOWN, 0, BESIDE_IT)) << "a gesture beside it";
    EXPECT_EQ(gestureState.active, 1);
    EXPECT_TRUE(Send(2050, WM_RBUTTONUP, 0, BESIDE_IT));

    // With fullScreenAside at 0 the full-screen rule is off, so the same press over the program
    // starts a gesture again.
    settings.fullScreenAside = 0;
    EXPECT_TRUE(Send(3000, WM_RBUTTONDOWN, 0, IN_GAME)) << "with the switch off";
    EXPECT_EQ(gestureState.active, 1);
    EXPECT_TRUE(Send(3050, WM_RBUTTONUP, 0, IN_GAME));
}

TEST_F(FullScreenHook, ItsWheelAndTiltGoOnUntouchedButTheVolumeKeyStillWorks) {
    // Passthrough is on and the scroll fix is off. Over the program, both the vertical notch and
    // the tilt notch return FALSE and are passed on.
    settings.wheelPassthrough = 1;
    settings.fixScroll = 0;
    EXPECT_FALSE(Send(1000, WM_MOUSEWHEEL, 120, IN_GAME));
    EXPECT_FALSE(Send(1100, WM_MOUSEHWHEEL_, 120, IN_GAME));
    // Elsewhere passthrough takes the notch (swallowed, whether or not a
    // window lies there).
    EXPECT_TRUE(Send(1200, WM_MOUSEWHEEL, 120, POINT{-30000, -30000}));

    settings.volumeHotkey = VK_SHIFT;  // no key to mask, so nothing is injected
    FakeInput::Hold(VK_SHIFT);
    // The volume hotkey still takes the wheel over the program: TRUE means the notch is swallowed.
    EXPECT_TRUE(Send(1300, WM_MOUSEWHEEL, 120, IN_GAME)) << "the volume wheel";

    // Shift is let go so that the next notch is an ordinary one. With the switch off, passthrough
    // takes it over the program as it does elsewhere.
    FakeInput::keys[VK_SHIFT] = 0;
    settings.fullScreenAside = 0;
    EXPECT_TRUE(Send(1400, WM_MOUSEWHEEL, 120, IN_GAME)) << "with the switch off";
}

// The state the main thread keeps: this process's own windows never count
// as a full-screen program, however large.
TEST(FullScreenWatch, OurOwnWindowInFrontIsNoFullScreenProgram) {
    // A window class registered in this process, so that the window in front belongs to this test
    // program.
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"PwFullScreenTest";
    RegisterClassW(&wc);
    HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoW(monitor, &info));
    const RECT& m = info.rcMonitor;
    // The window covers the primary monitor exactly, a size that would otherwise count as full
    // screen.
    HWND window = CreateWindowExW(0, wc.lpszClassName, L"big", WS_POPUP | WS_VISIBLE, m.left,
                                  m.top, m.right - m.left, m.bottom - m.top, NULL, NULL,
                                  wc.hInstance, NULL);
    ASSERT_NE(window, (HWND)NULL);
    SetForegroundWindow(window);
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    // Foreground activation can be refused. The assertion stops the test rather than let it judge
    // some other window.
    ASSERT_EQ(GetForegroundWindow(), window);
    // The shared fullScreen verdict is read straight after this call. Watching is stopped before
    // the window is destroyed.
    WatchFullScreen();
    EXPECT_FALSE(fullScreen.fullScreen);
    StopWatchingFullScreen();
    DestroyWindow(window);
}

}  // namespace
