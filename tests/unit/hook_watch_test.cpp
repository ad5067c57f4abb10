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
    int reinstalls = 0;
    for (const Check& c : GetParam().checks) {
        watch.events += c.hookCalls;
        if (c.moved) cursor.x += 7;
        bool reinstall = HookCheckSaysReinstall(watch, cursor, c.tick) != FALSE;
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
