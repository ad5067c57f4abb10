// A fixture around the program's main window: the settings record and the
// INI file as a fresh start finds them, and everything the window may have
// set up (tray icon, timers, a pending quit) gone again afterwards.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include "app/main_window.h"
#include "app/tray_icon.h"
#include "config/settings.h"
#include "res/resource.h"
#include "tests/unit/test_windows.h"

class MainWindowFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterMainClass(GetModuleHandleW(NULL)); }
    void SetUp() override {
        saved = settings;
        ASSERT_TRUE(IniPath(iniPath));
        DeleteFileW(iniPath);
        window = CreateTestMainWindow();
        ASSERT_NE(window, (HWND)NULL);
    }
    void TearDown() override {
        if (IsWindow(window)) {
            RemoveTrayIcon(window);
            KillTimer(window, VOLUME_WATCH_TIMER);
            KillTimer(window, HOOK_WATCH_TIMER);
            KillTimer(window, TRAY_RETRY_TIMER);
            DestroyWindow(window);
        }
        DrainQuit();
        DeleteFileW(iniPath);
        settings = saved;
    }
    // The window's end posts a quit, which would end the next modal loop
    // at once.
    static void DrainQuit() {
        MSG msg;
        while (PeekMessageW(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    Settings saved;
    WCHAR iniPath[MAX_PATH];
    HWND window = NULL;
};
