// The hook watch: when a check says the hook is gone, and a real hook
// removed behind the program's back coming back.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "input/hook_watch.h"
#include "input/mouse_hook.h"

namespace {

struct Check {
    DWORD tick;
    int hookCalls;  // calls since the previous check
    bool moved;     // the pointer moved since the previous check
    bool reinstall;
};

struct WatchCase {
    const char* name;
    bool suspect;
    std::vector<Check> checks;
};

const WatchCase watchCases[] = {
    {"HealthyHookWithMovementNeverReinstalls",
     false, {{1000, 5, true, false}, {2000, 3, true, false}, {3000, 1, true, false},
             {4000, 9, true, false}}},
    {"IdlePointerNeverReinstalls",
     false, {{1000, 0, false, false}, {2000, 0, false, false}, {3000, 0, false, false}}},
    {"OneSilentMoveIsNotEnough",  // SetCursorPos moves the pointer unseen
     false, {{1000, 0, true, false}, {2000, 4, true, false}, {3000, 0, true, false},
             {4000, 2, false, false}}},
    {"TwoSilentMovesInARowReinstall",
     false, {{1000, 0, true, false}, {2000, 0, true, true}, {3000, 3, true, false}}},
    {"IdleCheckBetweenKeepsTheCount",
     false, {{1000, 0, true, false}, {2000, 0, false, false}, {3000, 0, true, true}}},
    {"NoSecondReinstallWithinTenSeconds",
     false, {{1000, 0, true, false}, {2000, 0, true, true}, {3000, 0, true, false},
             {4000, 0, true, false}, {11999, 0, true, false}, {12000, 0, true, true}}},
    {"AfterResumeOneSilentMoveIsEnough",
     true, {{1000, 0, true, true}, {2000, 2, true, false}}},
    {"AfterResumeAHealthyHookIsLeftAlone",
     true, {{1000, 3, true, false}, {2000, 0, true, false}, {3000, 0, true, true}}},
};

class HookWatchDecision : public ::testing::TestWithParam<WatchCase> {};

TEST_P(HookWatchDecision, ReinstallsOnlyWhenTheHookIsGone) {
    HookWatch watch = {};
    if (GetParam().suspect) SuspectHook(watch);
    POINT cursor = {100, 100};
    DWORD events = 0;
    int reinstalls = 0;
    for (const Check& c : GetParam().checks) {
        events += c.hookCalls;
        if (c.moved) cursor.x += 7;
        bool reinstall = HookCheckSaysReinstall(watch, events, cursor, c.tick) != FALSE;
        EXPECT_EQ(reinstall, c.reinstall) << "check at " << c.tick;
        reinstalls += reinstall;
    }
    EXPECT_EQ(watch.reinstalls, static_cast<DWORD>(reinstalls));
}

INSTANTIATE_TEST_SUITE_P(HookWatch, HookWatchDecision, ::testing::ValuesIn(watchCases),
                         [](const ::testing::TestParamInfo<WatchCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

// A real hook under the real main window: the system drops it (here: the
// test removes it behind the program's back, as Windows does without
// notice), the user goes on moving the mouse, and the watch brings it back.
#include "app/main_window.h"
#include "config/settings.h"
#include "tests/unit/test_windows.h"

namespace {

class HookWatchLive : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterMainClass(GetModuleHandleW(NULL)); }
    void SetUp() override {
        savedSettings = settings;
        hookWatch = HookWatch();
        window = CreateTestMainWindow();
        ASSERT_NE(window, (HWND)NULL);
        LoadSettingsFrom(NULL, settings);
        settings.wheelPassthrough = 0;
        mouseHook = NULL;
        ASSERT_TRUE(InstallMouseHook(GetModuleHandleW(NULL)));
        WatchMouseHook(window);
    }
    void TearDown() override {
        KillTimer(window, 2);
        if (mouseHook != NULL) UnhookWindowsHookEx(mouseHook);
        mouseHook = NULL;
        DestroyWindow(window);
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        }
        settings = savedSettings;
    }
    // Moves the pointer a little every 40 ms for `ms`, dispatching this
    // thread's messages (the hook and the watch run here); stops early when
    // `until` says so.  Returns the milliseconds spent.
    template <typename Until>
    DWORD MoveFor(DWORD ms, Until until) {
        DWORD start = GetTickCount();
        int step = 0;
        while (GetTickCount() - start < ms && !until()) {
            INPUT input = {};
            input.type = INPUT_MOUSE;
            // Back and forth over 100 px, so that checks a second apart
            // always find the pointer elsewhere.
            input.mi.dx = (step++ / 50) % 2 ? -2 : 2;
            input.mi.dwFlags = MOUSEEVENTF_MOVE;
            SendInput(1, &input, sizeof input);
            DWORD slice = GetTickCount();
            MSG msg;
            while (GetTickCount() - slice < 40) {
                while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
                Sleep(5);
            }
        }
        return GetTickCount() - start;
    }
    Settings savedSettings;
    HWND window = NULL;
};

TEST_F(HookWatchLive, DroppedHookIsBackWithinThreeSecondsOfMovement) {
    MoveFor(300, [] { return false; });
    ASSERT_GT(mouseHookEvents, 0u) << "the hook never saw the moves";
    HHOOK dropped = mouseHook;
    ASSERT_TRUE(UnhookWindowsHookEx(dropped));
    DWORD before = mouseHookEvents;
    MoveFor(500, [] { return false; });
    ASSERT_EQ(mouseHookEvents, before) << "the hook was not really removed";

    DWORD took = MoveFor(4000, [&] { return mouseHookEvents != before; });
    EXPECT_NE(mouseHookEvents, before) << "the hook never came back";
    EXPECT_LE(took, 3200u);
    EXPECT_NE(mouseHook, dropped);
    EXPECT_EQ(hookWatch.reinstalls, 1u);
    // And with the hook alive again, more movement brings no second one.
    MoveFor(3000, [] { return false; });
    EXPECT_EQ(hookWatch.reinstalls, 1u);
}

TEST_F(HookWatchLive, HealthyHookIsNeverReinstalled) {
    MoveFor(6000, [] { return false; });
    EXPECT_GT(mouseHookEvents, 50u);
    EXPECT_EQ(hookWatch.reinstalls, 0u);
}

TEST_F(HookWatchLive, ResumeFromSleepMakesOneUnseenMoveEnough) {
    ASSERT_TRUE(UnhookWindowsHookEx(mouseHook));
    SendMessageW(window, WM_POWERBROADCAST, 0x12 /* resumed automatically */, 0);
    DWORD before = mouseHookEvents;
    DWORD took = MoveFor(3000, [&] { return mouseHookEvents != before; });
    EXPECT_NE(mouseHookEvents, before);
    EXPECT_LE(took, 2200u);
    EXPECT_EQ(hookWatch.reinstalls, 1u);
}

}  // namespace
