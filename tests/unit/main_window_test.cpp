// The main window's lifecycle messages and the application of the settings.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/main_window.h"
#include "config/settings.h"
#include "res/resource.h"
#include "tests/unit/main_window_fixture.h"
#include "tests/unit/test_windows.h"

namespace {

// Thread entry that calls ApplySettings off the window's thread; the test below expects that call
// to leave the settings record untouched and the reload to happen only once the window's queue is
// pumped.
DWORD WINAPI ApplySettingsThread(LPVOID window) {
    ApplySettings(static_cast<HWND>(window));
    return 0;
}

class MainWindowTest : public MainWindowFixture {
protected:
    // Writes into the fixture's iniPath, the same file ApplySettings reads, so a later
    // ApplySettings or reload picks the value up.
    void WriteIni(const WCHAR* section, const WCHAR* key, const WCHAR* value) {
        WritePrivateProfileStringW(section, key, value, iniPath);
    }
    // Pumps for `ms` milliseconds; returns how many volume-watch ticks came.
    int Pump(DWORD ms) {
        // Counts only WM_TIMER messages for this window with VOLUME_WATCH_TIMER; other timers and
        // windows are dispatched but not counted.
        int ticks = 0;
        DWORD start = GetTickCount();
        MSG msg;
        // The subtraction is done in DWORD, so the elapsed time stays right even if GetTickCount
        // wraps between the two reads.
        while (GetTickCount() - start < ms) {
            while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_TIMER && msg.hwnd == window &&
                    msg.wParam == VOLUME_WATCH_TIMER)
                    ++ticks;
                // The quit code is kept for the lifecycle tests; it stays -1 if no WM_QUIT came
                // during the pump.
                if (msg.message == WM_QUIT) quitCode = static_cast<int>(msg.wParam);
                DispatchMessageW(&msg);
            }
            // Sleeping between drains keeps the loop from spinning while it waits for timers to
            // fire.
            Sleep(5);
        }
        return ticks;
    }
    int quitCode = -1;
};

TEST_F(MainWindowTest, ApplySettingsFromAnotherThreadRunsOnTheWindowsThread) {
    // After this first call the record holds the defaults (mouseGesture 1), and the INI edit below
    // is what the reload must find.
    ApplySettings(window);  // creates the file with the defaults
    ASSERT_EQ(settings.mouseGesture, 1);
    WriteIni(L"功能设置", L"鼠标手势", L"0");

    HANDLE thread = CreateThread(NULL, 0, ApplySettingsThread, window, 0, NULL);
    ASSERT_NE(thread, (HANDLE)NULL);
    // Waits at most 5 s for the thread, so a call that blocked on the window's thread cannot hang
    // the test.
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    EXPECT_EQ(settings.mouseGesture, 1) << "the record was rewritten off the window's thread";

    Pump(50);
    EXPECT_EQ(settings.mouseGesture, 0) << "the reload never happened";
}

TEST_F(MainWindowTest, VolumeWatchTimerFollowsTheSetting) {
    ApplySettings(window);  // creates the file with the defaults
    WriteIni(L"音量控制", L"监控全局", L"1");
    ApplySettings(window);
    // Over 300 ms a 40 ms timer would give about 7 ticks; asking for at least 3 allows for a slow
    // scheduler.
    EXPECT_GE(Pump(300), 3) << "no 40 ms timer";
    WriteIni(L"音量控制", L"监控全局", L"0");
    ApplySettings(window);
    // The first pump drains ticks queued before the timer was killed, so the second pump sees only
    // ticks from a timer still running.
    Pump(60);  // a tick already queued may still arrive
    EXPECT_EQ(Pump(200), 0) << "the timer was not killed";
}

TEST_F(MainWindowTest, NewTaskbarReloadsTheSettings) {
    ApplySettings(window);
    ASSERT_EQ(settings.fixRelease, 1);
    WriteIni(L"修复功能", L"释放", L"0");
    // TaskbarCreated is the registered message the shell broadcasts when it creates a new taskbar;
    // the test expects the window to reload the INI on it.
    SendMessageW(window, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_EQ(settings.fixRelease, 0);
}

// The shell answers a change to an icon only while the icon exists.
static BOOL TrayIconExists() {
    // Works on a copy so the global trayIcon's flags are not changed; only the tip is modified,
    // and the call fails when the icon is gone.
    TrayIconData probe = trayIcon;
    probe.data.uFlags = NIF_TIP;
    return Shell_NotifyIconW(NIM_MODIFY, &probe.data);
}

TEST_F(MainWindowTest, IconShownAtStartIsRemovedAtTheEndEvenAfterItWasSwitchedOff) {
    ApplySettings(window);
    ASSERT_TRUE(TrayIconExists());
    WriteIni(L"功能设置", L"显示图标", L"0");
    ApplySettings(window);
    EXPECT_EQ(settings.showIcon, 0);
    EXPECT_TRUE(TrayIconExists()) << "a reload must not remove a shown icon";
    // WM_HOTKEY ends the message loop while the window stays alive (see the next test), so the
    // icon must be removed on that path too, even though showIcon is now 0.
    SendMessageW(window, WM_HOTKEY, 0, 0);  // ends without destroying the window
    EXPECT_FALSE(TrayIconExists()) << "the icon outlived the program";
}

TEST_F(MainWindowTest, HotkeyEndsTheLoopWithoutDestroyingTheWindow) {
    SendMessageW(window, WM_HOTKEY, 0, 0);
    Pump(20);
    // A quit code of 0 shows that the hotkey posted WM_QUIT with exit code 0.
    EXPECT_EQ(quitCode, 0);
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(MainWindowTest, CloseDestroysTheWindowAndEndsTheLoop) {
    SendMessageW(window, WM_CLOSE, 0, 0);
    Pump(20);
    // After WM_CLOSE the window is gone and WM_QUIT with code 0 is posted.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(quitCode, 0);
}

}  // namespace
