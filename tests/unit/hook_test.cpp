// The routing and de-bounce filters of the mouse hook, as timed sequences of
// events.
#include "tests/unit/hook_fixture.h"

#include "platform/debug_print.h"

#include <ostream>
#include <string>
#include <vector>

// Storage for FakeInput's static members: the made-up clock the tests set before each event, and a
// table of 256 key states.
DWORD FakeInput::tick;
SHORT FakeInput::keys[256];

namespace {

// Expected results of Send: 1 when the hook swallows the event, 0 when it passes it on.
enum { PASS = 0, SWALLOW = 1 };

// The release timer as the main thread runs it, on the made-up clock: it
// fires at its due tick, `late` milliseconds after, as a busy thread would.
struct FakeTimer {
    // Whether a timer setting is outstanding; Kill and each firing clear it.
    static BOOL armed;
    // Made-up tick at which the timer fires: the elapse plus the lateness, counted from when it
    // was set.
    static DWORD due;
    // Extra delay added to each arming, as a busy main thread would add.
    static LONG late;
    struct Sent {
        DWORD tick;
        std::vector<INPUT> inputs;
    };
    // Every SendInput call in order, with the tick it was made at.
    static std::vector<Sent> sent;

    // Replaces SetTimer for the hook: each call arms the timer anew at tick + elapse + late, so
    // only the latest setting counts; a release held at 1020 with a 50 ms wait and late 0 comes
    // due at 1070.
    static UINT_PTR WINAPI Set(HWND, UINT_PTR, UINT elapse, TIMERPROC) {
        armed = TRUE;
        due = FakeInput::tick + elapse + late;
        return 7;
    }
    static BOOL WINAPI Kill(HWND, UINT_PTR) {
        armed = FALSE;
        return TRUE;
    }
    // Records the inputs with the current made-up tick and reports all of them as inserted.
    static UINT WINAPI Inject(UINT count, LPINPUT inputs, int) {
        sent.push_back({FakeInput::tick, std::vector<INPUT>(inputs, inputs + count)});
        return count;
    }
    // Fires the timer each time it is due by `tick`.
    static void RunUntil(DWORD tick) {
        // ElapsedTicks is wrap-aware, so a due tick just past the wrap still counts as reached;
        // the loop repeats while deliveries rearm the timer for a tick at or before `tick`.
        while (armed && ElapsedTicks(tick, due) >= 0) {
            // Delivery happens at the due tick, which is the tick the Sent records carry and the
            // held cases expect.
            FakeInput::tick = due;
            armed = FALSE;  // the delivery sets it again while releases are held
            DeliverDueReleases();
        }
    }
};
BOOL FakeTimer::armed;
DWORD FakeTimer::due;
LONG FakeTimer::late;
std::vector<FakeTimer::Sent> FakeTimer::sent;

// Routes the hook's timer and input injection through FakeTimer, so held releases go out on the
// made-up clock.
class TimedHookFixture : public HookFixture {
protected:
    void SetUp() override {
        HookFixture::SetUp();
        hookPlatform.setTimer = FakeTimer::Set;
        hookPlatform.killTimer = FakeTimer::Kill;
        hookPlatform.sendInput = FakeTimer::Inject;
        // FakeTimer's state is static and outlives each test, so it is reset here.
        FakeTimer::armed = FALSE;
        FakeTimer::late = 0;
        FakeTimer::sent.clear();
    }
    // The event at its tick, after whatever the timer did before it.
    static BOOL SendTimed(DWORD tick, UINT message, SHORT wheelDelta = 0) {
        // Timer first: a held release due before this event must go out before the event is
        // judged.
        FakeTimer::RunUntil(tick);
        return Send(tick, message, wheelDelta);
    }
};

// One hook event: its tick, its message, the PASS or SWALLOW expected, and the wheel delta where
// it applies.
struct Event {
    DWORD tick;
    UINT message;
    int expected;
    SHORT delta = 0;
};

// Settings for one filter case, copied into the global settings; deviceMiddle comes last with a
// default so that most cases can leave it out.
struct FilterCase {
    const char* name;
    BYTE deviceLeft, deviceRight, fixClick, fixRelease, fixScroll;
    INT clickInterval, releaseInterval, scrollInterval;
    std::vector<Event> events;
    BYTE deviceMiddle = 0;
};

// 0x10 past the wrap lies 32 ms after this tick, inside the 100 ms click interval.
const DWORD NEAR_WRAP = 0xFFFFFFF0u;
const UINT WM_MOUSEHWHEEL_ = 0x020E;  // the horizontal wheel; not in the XP headers

// Traces for the first case: the presses at 1030 and 1060 are each 30 ms after the press before
// them, so both are swallowed; 1160 is exactly 100 ms after 1060 and passes, so the interval ends
// before its last tick; 1259 is 99 ms after 1160 and is swallowed. In the release case, releases
// up to 2 ms after the press pass, those from 1003 to 1049 fall short of the 50 ms interval, and
// 1050 passes.
const FilterCase filterCases[] = {
    {"BouncesAreEachMeasuredFromThePreviousPress", 1, 0, 1, 0, 0, 100, 50, 50,
     {{1000, WM_LBUTTONDOWN, PASS}, {1030, WM_LBUTTONDOWN, SWALLOW},
      {1060, WM_LBUTTONDOWN, SWALLOW}, {1160, WM_LBUTTONDOWN, PASS},
      {1259, WM_LBUTTONDOWN, SWALLOW}}},
    {"FirstPressEverIsNotABounce", 1, 0, 1, 0, 0, 100, 50, 50,
     {{1000, WM_LBUTTONDOWN, PASS}, {1010, WM_LBUTTONDOWN, SWALLOW}}},
    {"FirstPressAfterAMoveIsNotABounce", 1, 0, 1, 0, 0, 100, 50, 50,
     {{1000, WM_MOUSEMOVE, PASS}, {1005, WM_LBUTTONDOWN, PASS}}},
    {"ReleaseFloorAndInterval", 1, 0, 1, 1, 0, 100, 50, 50,
     {{1000, WM_LBUTTONDOWN, PASS}, {1000, WM_LBUTTONUP, PASS}, {1001, WM_LBUTTONUP, PASS},
      {1002, WM_LBUTTONUP, PASS}, {1003, WM_LBUTTONUP, SWALLOW}, {1049, WM_LBUTTONUP, SWALLOW},
      {1050, WM_LBUTTONUP, PASS}, {5000, WM_LBUTTONUP, PASS}}},
    {"EachButtonHasItsOwnTick", 1, 1, 1, 1, 0, 100, 50, 50,
     {{1000, WM_LBUTTONDOWN, PASS}, {1050, WM_RBUTTONDOWN, PASS},
      {1060, WM_LBUTTONUP, PASS}, {1060, WM_RBUTTONUP, SWALLOW},
      {1080, WM_LBUTTONDOWN, SWALLOW}, {1149, WM_RBUTTONDOWN, SWALLOW},
      {1200, WM_LBUTTONDOWN, PASS}, {1249, WM_RBUTTONDOWN, PASS}}},
    {"FirstPressOfEachButtonIsNotABounce", 1, 1, 1, 0, 0, 100, 50, 50,
     {{1000, WM_RBUTTONDOWN, PASS}, {1001, WM_LBUTTONDOWN, PASS},
      {1002, WM_RBUTTONDOWN, SWALLOW}, {1003, WM_LBUTTONDOWN, SWALLOW}}},
    {"ReleaseWithoutClickFilterHasNoPressToMeasureFrom", 1, 0, 0, 1, 0, 100, 50, 50,
     {{1000, WM_LBUTTONDOWN, PASS}, {1010, WM_LBUTTONUP, PASS}, {1020, WM_LBUTTONDOWN, PASS},
      {1030, WM_LBUTTONUP, PASS}}},
    {"RightDeviceOnlyFiltersTheRightButton", 0, 1, 1, 1, 0, 100, 50, 50,
     {{1000, WM_LBUTTONDOWN, PASS}, {1010, WM_LBUTTONDOWN, PASS}, {1020, WM_LBUTTONUP, PASS},
      {1030, WM_RBUTTONDOWN, PASS}, {1040, WM_RBUTTONDOWN, SWALLOW},
      {1050, WM_RBUTTONUP, SWALLOW}}},
    {"MiddleButtonWhenChosen", 0, 0, 1, 1, 0, 100, 50, 50,
     {{1000, WM_MBUTTONDOWN, PASS}, {1030, WM_MBUTTONDOWN, SWALLOW}, {1040, WM_MBUTTONUP, SWALLOW},
      {1200, WM_MBUTTONDOWN, PASS}, {1400, WM_MBUTTONUP, PASS}, {1410, WM_LBUTTONDOWN, PASS},
      {1420, WM_LBUTTONDOWN, PASS}},
     1},
    {"NoDeviceSelectedFiltersNothing", 0, 0, 1, 1, 0, 100, 50, 50,
     {{1000, WM_LBUTTONDOWN, PASS}, {1001, WM_LBUTTONDOWN, PASS}, {1010, WM_LBUTTONUP, PASS},
      {1011, WM_RBUTTONDOWN, PASS}, {1012, WM_RBUTTONDOWN, PASS}, {1020, WM_RBUTTONUP, PASS}}},
    {"ZeroAndNegativeIntervalsNeverSwallow", 1, 0, 1, 1, 1, 0, 3, -1,
     {{1000, WM_LBUTTONDOWN, PASS}, {1000, WM_LBUTTONDOWN, PASS}, {1003, WM_LBUTTONUP, PASS},
      {1004, WM_MOUSEWHEEL, PASS, 120}, {1004, WM_MOUSEWHEEL, PASS, -120}}},
    {"ElapsedTimeSurvivesTheTickCountWrap", 1, 0, 1, 1, 0, 100, 50, 50,
     {{NEAR_WRAP, WM_LBUTTONDOWN, PASS}, {0x00000010u, WM_LBUTTONDOWN, SWALLOW},
      {0x00000020u, WM_LBUTTONUP, SWALLOW}}},
    {"HalfTheTickRangeOrMoreReadsAsNegative", 1, 0, 1, 1, 0, 100, 50, 50,
     {{1000, WM_LBUTTONDOWN, PASS}, {1000 + 0x80000000u, WM_LBUTTONUP, PASS},
      {1000 + 0x80000000u, WM_LBUTTONDOWN, SWALLOW}}},
    {"WheelReversalsWithinTheIntervalAreSwallowed", 0, 0, 0, 0, 1, 100, 50, 50,
     {{1000, WM_MOUSEWHEEL, PASS, 120}, {1020, WM_MOUSEWHEEL, SWALLOW, -120},
      {1040, WM_MOUSEWHEEL, SWALLOW, -120}, {1100, WM_MOUSEWHEEL, PASS, -120},
      {1110, WM_MOUSEWHEEL, PASS, -120}, {1120, WM_MOUSEWHEEL, SWALLOW, 120}}},
    {"WheelSizeChangeCountsAsAChange", 0, 0, 0, 0, 1, 100, 50, 50,
     {{1000, WM_MOUSEWHEEL, PASS, 120}, {1010, WM_MOUSEWHEEL, SWALLOW, 240},
      {1100, WM_MOUSEWHEEL, PASS, 240}}},
    // A touchpad or a high-resolution wheel: parts of a notch, of varying
    // size, a few milliseconds apart.
    {"SmoothDeltasOfOneDirectionAllPass", 0, 0, 0, 0, 1, 100, 50, 50,
     {{1000, WM_MOUSEWHEEL, PASS, 30}, {1005, WM_MOUSEWHEEL, PASS, 45},
      {1010, WM_MOUSEWHEEL, PASS, 15}, {1015, WM_MOUSEWHEEL, PASS, 60},
      {1020, WM_MOUSEWHEEL, PASS, 30}, {1025, WM_MOUSEWHEEL, PASS, 30},
      {1030, WM_MOUSEWHEEL, PASS, 45}, {1035, WM_MOUSEWHEEL, PASS, 15}}},
    {"SmoothReversalWithinTheIntervalIsSwallowed", 0, 0, 0, 0, 1, 100, 50, 50,
     {{1000, WM_MOUSEWHEEL, PASS, -45}, {1005, WM_MOUSEWHEEL, PASS, -30},
      {1010, WM_MOUSEWHEEL, SWALLOW, 15}, {1030, WM_MOUSEWHEEL, SWALLOW, 60},
      {1090, WM_MOUSEWHEEL, PASS, 30}, {1095, WM_MOUSEWHEEL, PASS, 90}}},
    {"WholeNotchAmongSmoothDeltasIsComparedBySign", 0, 0, 0, 0, 1, 100, 50, 50,
     {{1000, WM_MOUSEWHEEL, PASS, 30}, {1005, WM_MOUSEWHEEL, PASS, 120},
      {1010, WM_MOUSEWHEEL, PASS, 45}, {1015, WM_MOUSEWHEEL, SWALLOW, -120},
      {1020, WM_MOUSEWHEEL, PASS, 240}, {1025, WM_MOUSEWHEEL, SWALLOW, 120}}},
    {"FirstWheelNotchEverIsNotAReversal", 0, 0, 0, 0, 1, 100, 50, 50,
     {{1000, WM_MOUSEMOVE, PASS}, {1001, WM_MOUSEWHEEL, PASS, -120}}},
    {"WheelFilterOffSwallowsNothing", 0, 0, 0, 0, 0, 100, 50, 50,
     {{1000, WM_MOUSEWHEEL, PASS, 120}, {1001, WM_MOUSEWHEEL, PASS, -120},
      {1002, WM_MOUSEWHEEL, PASS, 120}}},
    {"OtherButtonsAndDoubleClicksAreNeverTouched", 1, 1, 1, 1, 1, 100, 50, 50,
     {{1000, WM_LBUTTONDOWN, PASS}, {1001, WM_MBUTTONDOWN, PASS}, {1002, WM_MBUTTONUP, PASS},
      {1003, WM_XBUTTONDOWN, PASS}, {1004, WM_LBUTTONDBLCLK, PASS},
      {1005, WM_MOUSEHWHEEL_, PASS, -120}, {1006, WM_MOUSEMOVE, PASS}}},
};

class FilterSequence : public TimedHookFixture,
                       public ::testing::WithParamInterface<FilterCase> {};

// Applies the case's settings before any event, so the filters judge every event with them.
TEST_P(FilterSequence, SwallowsExactlyTheBounces) {
    const FilterCase& c = GetParam();
    settings.deviceLeft = c.deviceLeft;
    settings.deviceRight = c.deviceRight;
    settings.deviceMiddle = c.deviceMiddle;
    settings.fixClick = c.fixClick;
    settings.fixRelease = c.fixRelease;
    settings.fixScroll = c.fixScroll;
    settings.clickInterval = c.clickInterval;
    settings.releaseInterval = c.releaseInterval;
    settings.scrollInterval = c.scrollInterval;
    for (size_t i = 0; i < c.events.size(); ++i) {
        const Event& e = c.events[i];
        // SendTimed runs any due timer deliveries first, so releases held by the filter go out
        // between events.
        EXPECT_EQ(SendTimed(e.tick, e.message, e.delta), e.expected)
            << "event " << i << " (message 0x" << std::hex << e.message << " at tick " << std::dec
            << e.tick << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Hook, FilterSequence, ::testing::ValuesIn(filterCases),
                         [](const ::testing::TestParamInfo<FilterCase>& info) {
                             return std::string(info.param.name);
                         });


// What the window finally gets of a held release: the button events the
// program injects, with the tick each went out.
struct Delivery {
    DWORD tick;
    DWORD flags;  // button flags only
    // Equality on tick and button flags lets EXPECT_EQ compare whole delivery lists; PrintTo makes
    // gtest show them readably when they differ.
    bool operator==(const Delivery& other) const {
        return tick == other.tick && flags == other.flags;
    }
};

void PrintTo(const Delivery& d, std::ostream* out) {
    *out << "{" << d.tick << ", 0x" << std::hex << d.flags << std::dec << "}";
}

// Mask for the button bits of an injected input, leaving out the move and absolute flags that come
// with a held release.
const DWORD BUTTON_FLAGS = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP | MOUSEEVENTF_RIGHTDOWN |
                           MOUSEEVENTF_RIGHTUP | MOUSEEVENTF_MIDDLEDOWN | MOUSEEVENTF_MIDDLEUP;

// One held-release case; `counts` is matched against the hook's click, release and wheel tallies
// in that order: CountsOfEachFilter expects {2, 1, 3} for the swallowed presses at 1030 and 1045,
// the release at 1040 and the three wheel events.
struct HeldCase {
    const char* name;
    INT clickInterval;
    LONG timerLate;  // how late the timer fires
    std::vector<Event> events;
    std::vector<Delivery> delivered;
    FilterCounts counts;
};

const DWORD WRAP = 0xFFFFFFF0u;  // 16 ms before the tick count wraps

// Both buttons and all three filters on; release interval 50.
const HeldCase heldCases[] = {
    {"BounceWithinTheIntervalVanishesWithItsPress", 100, 0,
     {{1000, WM_LBUTTONDOWN, PASS}, {1008, WM_LBUTTONUP, SWALLOW},
      {1012, WM_LBUTTONDOWN, SWALLOW}, {1140, WM_LBUTTONUP, PASS}},
     {}, {1, 1, 0}},
    {"QuickClickKeepsItsReleaseAfterTheInterval", 100, 0,
     {{1000, WM_LBUTTONDOWN, PASS}, {1020, WM_LBUTTONUP, SWALLOW}, {1500, WM_MOUSEMOVE, PASS}},
     {{1070, MOUSEEVENTF_LEFTUP}}, {0, 0, 0}},
    {"LongPressReleasesAtOnce", 100, 0,
     {{1000, WM_LBUTTONDOWN, PASS}, {1300, WM_LBUTTONUP, PASS}}, {}, {0, 0, 0}},
    {"ReleaseAtTheIntervalsEdgePasses", 100, 0,
     {{1000, WM_LBUTTONDOWN, PASS}, {1049, WM_LBUTTONUP, SWALLOW}, {1200, WM_LBUTTONDOWN, PASS},
      {1250, WM_LBUTTONUP, PASS}},
     {{1099, MOUSEEVENTF_LEFTUP}}, {0, 0, 0}},
    // A short click interval, so that only the held release judges the press.
    {"PressJustWithinTheHoldIsABounce", 10, 0,
     {{1000, WM_LBUTTONDOWN, PASS}, {1020, WM_LBUTTONUP, SWALLOW},
      {1069, WM_LBUTTONDOWN, SWALLOW}, {1200, WM_LBUTTONUP, PASS}},
     {}, {1, 1, 0}},
    {"PressAtTheEndOfTheHoldComesAfterTheRelease", 10, 0,
     {{1000, WM_LBUTTONDOWN, PASS}, {1020, WM_LBUTTONUP, SWALLOW}, {1070, WM_LBUTTONDOWN, PASS},
      {1200, WM_LBUTTONUP, PASS}},
     {{1070, MOUSEEVENTF_LEFTUP}}, {0, 0, 0}},
    {"PressBeforeALateDeliveryWaitsBehindTheRelease", 10, 30,
     {{1000, WM_LBUTTONDOWN, PASS}, {1020, WM_LBUTTONUP, SWALLOW},
      {1080, WM_LBUTTONDOWN, SWALLOW}, {1300, WM_LBUTTONUP, PASS}},
     // The press sets the timer anew: the shortest wait, 10 ms, and late.
     {{1120, MOUSEEVENTF_LEFTUP}, {1120, MOUSEEVENTF_LEFTDOWN}}, {0, 0, 0}},
    {"HeldReleaseSurvivesTheTickCountWrap", 100, 0,
     {{WRAP, WM_LBUTTONDOWN, PASS}, {WRAP + 20, WM_LBUTTONUP, SWALLOW}},
     {{WRAP + 70, MOUSEEVENTF_LEFTUP}}, {0, 0, 0}},
    {"BounceAcrossTheTickCountWrap", 100, 0,
     {{WRAP, WM_LBUTTONDOWN, PASS}, {WRAP + 8, WM_LBUTTONUP, SWALLOW},
      {WRAP + 20, WM_LBUTTONDOWN, SWALLOW}, {WRAP + 200, WM_LBUTTONUP, PASS}},
     {}, {1, 1, 0}},
    {"QuickLeftAndRightClicksKeepAllFourEvents", 100, 0,
     {{1000, WM_LBUTTONDOWN, PASS}, {1020, WM_LBUTTONUP, SWALLOW}, {1050, WM_RBUTTONDOWN, PASS},
      {1070, WM_RBUTTONUP, SWALLOW}},
     {{1070, MOUSEEVENTF_LEFTUP}, {1120, MOUSEEVENTF_RIGHTUP}}, {0, 0, 0}},
    {"CountsOfEachFilter", 100, 0,
     {{1000, WM_LBUTTONDOWN, PASS}, {1030, WM_LBUTTONDOWN, SWALLOW},
      {1040, WM_LBUTTONUP, SWALLOW}, {1045, WM_LBUTTONDOWN, SWALLOW},
      {1300, WM_LBUTTONUP, PASS}, {2000, WM_MOUSEWHEEL, PASS, 120},
      {2010, WM_MOUSEWHEEL, SWALLOW, -120}, {2020, WM_MOUSEWHEEL, SWALLOW, -120},
      {2030, WM_MOUSEWHEEL, SWALLOW, 240}, {3000, WM_RBUTTONDOWN, PASS},
      {3020, WM_RBUTTONUP, SWALLOW}},
     {{3070, MOUSEEVENTF_RIGHTUP}}, {2, 1, 3}},
};

class HeldRelease : public TimedHookFixture, public ::testing::WithParamInterface<HeldCase> {};

// Trace of PressBeforeALateDeliveryWaitsBehindTheRelease: the release at 1020 is held with the
// timer due at 1020 + 50 + 30 = 1100; the press at 1080 is swallowed and rearms it for 1080 + 10 +
// 30 = 1120, when both go out, the release first.
TEST_P(HeldRelease, WindowGetsEveryClickWhole) {
    const HeldCase& c = GetParam();
    settings.deviceLeft = settings.deviceRight = 1;
    settings.fixClick = settings.fixRelease = settings.fixScroll = 1;
    settings.clickInterval = c.clickInterval;
    settings.releaseInterval = 50;
    settings.scrollInterval = 50;
    FakeTimer::late = c.timerLate;
    for (size_t i = 0; i < c.events.size(); ++i) {
        const Event& e = c.events[i];
        EXPECT_EQ(SendTimed(e.tick, e.message, e.delta), e.expected)
            << "event " << i << " (message 0x" << std::hex << e.message << " at tick " << std::dec
            << e.tick << ")";
    }
    // A second past the last event is enough for every held release in these cases to go out.
    FakeTimer::RunUntil(c.events.back().tick + 1000);
    EXPECT_FALSE(FakeTimer::armed) << "the timer runs on with nothing held";

    std::vector<Delivery> delivered;
    for (const FakeTimer::Sent& call : FakeTimer::sent) {
        for (const INPUT& input : call.inputs) {
            // Each injected input must carry the program's signature, so that the hook lets it
            // through instead of judging it again, as MarkedEventsPassUntouched checks.
            EXPECT_EQ(input.type, static_cast<DWORD>(INPUT_MOUSE));
            EXPECT_EQ(input.mi.dwExtraInfo, OWN_INPUT_SIGNATURE) << "not marked as the program's own";
            // Inputs with no button bits are cursor moves and are left out of the comparison.
            if (input.mi.dwFlags & BUTTON_FLAGS)
                delivered.push_back({call.tick, input.mi.dwFlags & BUTTON_FLAGS});
        }
    }
    EXPECT_EQ(delivered, c.delivered);
    // Only swallowed events that stay swallowed are tallied:
    // QuickClickKeepsItsReleaseAfterTheInterval swallows its release yet expects {0, 0, 0}, since
    // the release is delivered later.
    EXPECT_EQ(hookState.counts.clicks, c.counts.clicks);
    EXPECT_EQ(hookState.counts.releases, c.counts.releases);
    EXPECT_EQ(hookState.counts.wheel, c.counts.wheel);
}

INSTANTIATE_TEST_SUITE_P(Hook, HeldRelease, ::testing::ValuesIn(heldCases),
                         [](const ::testing::TestParamInfo<HeldCase>& info) {
                             return std::string(info.param.name);
                         });

using HookOwnInput = TimedHookFixture;

// A release delivered late goes out where it came, whatever the cursor did
// meanwhile, and the cursor then goes back.
TEST_F(HookOwnInput, HeldReleaseGoesOutAtItsPointAndTheCursorComesBack) {
    settings.deviceLeft = 1;
    POINT cursor = {0, 0};
    // The real cursor position and virtual screen, so the held release's point is a valid pixel
    // next to the cursor.
    ASSERT_TRUE(GetCursorPos(&cursor));
    LONG left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    LONG width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // Never where the cursor is, and on the screen wherever that is.
    POINT at = {cursor.x < left + width / 2 ? cursor.x + 7 : cursor.x - 7,
                cursor.y < top + height / 2 ? cursor.y + 3 : cursor.y - 3};
    // The press passes; the release 20 ms later is held for the timer to send.
    EXPECT_FALSE(Send(1000, WM_LBUTTONDOWN, 0, at));
    EXPECT_TRUE(Send(1020, WM_LBUTTONUP, 0, at));
    FakeTimer::RunUntil(2000);
    ASSERT_EQ(FakeTimer::sent.size(), 1u);
    const std::vector<INPUT>& inputs = FakeTimer::sent[0].inputs;
    // Two inputs in one call: the release with an absolute move to the press point, then an
    // absolute move back to where the cursor was.
    ASSERT_EQ(inputs.size(), 2u) << "cursor at " << cursor.x << "," << cursor.y;
    const DWORD absoluteMove = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    EXPECT_EQ(inputs[0].mi.dwFlags, absoluteMove | MOUSEEVENTF_LEFTUP);
    // Converts the 0 to 65535 absolute value back to a pixel, the same mapping AbsoluteCoordinate
    // is checked against below.
    EXPECT_EQ(left + inputs[0].mi.dx * width / 65536, at.x);
    EXPECT_EQ(top + inputs[0].mi.dy * height / 65536, at.y);
    EXPECT_EQ(inputs[1].mi.dwFlags, absoluteMove);
    EXPECT_EQ(left + inputs[1].mi.dx * width / 65536, cursor.x);
    EXPECT_EQ(top + inputs[1].mi.dy * height / 65536, cursor.y);
}

// The program's own events are judged already: a press marked so passes
// even as a bounce, and leaves the filters as they were.
TEST_F(HookOwnInput, MarkedEventsPassUntouched) {
    settings.deviceLeft = 1;
    EXPECT_FALSE(Send(1000, WM_LBUTTONDOWN));
    // The clock is set directly because MouseHookProc is called without Send, so that the event
    // can carry the signature.
    FakeInput::tick = 1010;
    MSLLHOOKSTRUCT event = {};
    event.dwExtraInfo = OWN_INPUT_SIGNATURE;
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN})
        EXPECT_NE(MouseHookProc(HC_ACTION, message, reinterpret_cast<LPARAM>(&event)), 1);
    // Neither the marked presses nor the marked release changed the last press tick, the click
    // tally or the timer.
    EXPECT_EQ(hookState.buttons[BUTTON_LEFT].lastDownTick, 1000u);
    EXPECT_EQ(hookState.counts.clicks, 0u);
    EXPECT_FALSE(FakeTimer::armed);
}

// Every pixel of each extent must map back exactly through origin + value × extent / 65536, taken
// in 64 bits because 65535 × 65536 exceeds LONG.
TEST(AbsoluteCoordinate, MapsBackToEveryPixel) {
    const LONG screens[][2] = {{0, 640}, {0, 1366}, {0, 1920}, {-1920, 3840}, {0, 65536}};
    for (const auto& screen : screens) {
        for (LONG pixel = screen[0]; pixel < screen[0] + screen[1]; ++pixel) {
            LONG value = AbsoluteCoordinate(pixel, screen[0], screen[1]);
            ASSERT_EQ(screen[0] + static_cast<LONG>(static_cast<LONGLONG>(value) * screen[1] / 65536),
                      pixel)
                << "origin " << screen[0] << ", extent " << screen[1];
        }
    }
}

using HookRouting = HookFixture;

TEST_F(HookRouting, NonActionCodeIsPassedOnWithoutTouchingTheFilters) {
    settings.deviceLeft = 1;
    // Hook code −1 is not HC_ACTION, so the event goes on unfiltered.
    EXPECT_FALSE(Send(1000, WM_LBUTTONDOWN, 0, {10, 10}, -1));
    EXPECT_TRUE(hookState.initialised) << "the first call, whatever its code, sets the ticks";
    EXPECT_EQ(hookState.buttons[BUTTON_LEFT].lastDownTick, 1000u);
    // The press with the negative code was not recorded, so this is the first.
    EXPECT_FALSE(Send(1010, WM_LBUTTONDOWN));
    // 10 ms after the first recorded press, this one is a bounce.
    EXPECT_TRUE(Send(1020, WM_LBUTTONDOWN));
}

TEST_F(HookRouting, SettingsChangesTakeEffectWithTheNextEvent) {
    settings.deviceLeft = 1;
    EXPECT_FALSE(Send(1000, WM_LBUTTONDOWN));
    EXPECT_TRUE(Send(1010, WM_LBUTTONDOWN));
    settings.fixClick = 0;
    // With fixClick off, the same 10 ms gap passes: the settings are read for each event.
    EXPECT_FALSE(Send(1020, WM_LBUTTONDOWN));
}

// Swallowed bounces are reported on the debug console.
class HookDebugPrint : public HookFixture {
protected:
    void SetUp() override {
        HookFixture::SetUp();
        // Prints queued by earlier tests go to the old output first.
        StartDebugPrinter();
        Sleep(100);
        // The printer writes to whatever STD_OUTPUT_HANDLE is; a pipe with a suggested 64 KiB
        // buffer takes its place so that the test can read the text.
        savedOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, NULL, 1 << 16));
        SetStdHandle(STD_OUTPUT_HANDLE, writeEnd);
    }
    void TearDown() override {
        // Restores the output before closing the pipe, so later prints never go to a closed
        // handle.
        SetStdHandle(STD_OUTPUT_HANDLE, savedOutput);
        CloseHandle(writeEnd);
        CloseHandle(readEnd);
        HookFixture::TearDown();
    }
    // What the printer thread wrote, once `expected` bytes have come or a
    // second has passed.
    std::string Printed(size_t expected) {
        std::string text;
        DWORD start = GetTickCount();
        // Unsigned subtraction keeps the one-second limit right across a tick wrap.
        while (text.size() < expected && GetTickCount() - start < 1000) {
            DWORD available = 0;
            // Peeking first keeps ReadFile from blocking on an empty pipe.
            if (PeekNamedPipe(readEnd, NULL, 0, NULL, &available, NULL) && available > 0) {
                char buffer[256];
                DWORD got = 0;
                // A failed read ends the wait with what was read so far.
                if (!ReadFile(readEnd, buffer, sizeof buffer, &got, NULL)) break;
                text.append(buffer, got);
            } else {
                Sleep(5);
            }
        }
        Sleep(50);  // anything more that should not have come
        DWORD available = 0;
        if (PeekNamedPipe(readEnd, NULL, 0, NULL, &available, NULL) && available > 0)
            text += "<and more>";
        return text;
    }
    HANDLE savedOutput = NULL, readEnd = NULL, writeEnd = NULL;
};

TEST_F(HookDebugPrint, SwallowedClicksAndReleasesArePrinted) {
    settings.deviceLeft = 1;
    Send(1000, WM_LBUTTONDOWN);
    Send(1001, WM_LBUTTONUP);    // within the 2 ms floor: passed, no print
    Send(1030, WM_LBUTTONDOWN);  // bounce
    Send(1047, WM_LBUTTONUP);    // too-short release
    Send(1048, WM_MOUSEWHEEL, 120);
    Send(1049, WM_MOUSEWHEEL, -120);  // reversal: swallowed without a print
    // The release at 1047 is measured from the bounced press at 1030, giving 17, not from the
    // press at 1000.
    const std::string expected = "ClickTime:\t30\nReleaseTime:\t17\n";
    EXPECT_EQ(Printed(expected.size()), expected);
}

// A console that takes nothing (here: a pipe nobody reads, as a console
// stalls while the user selects text in it) must not hold up the hook: the
// prints are dropped instead.
TEST_F(HookDebugPrint, StalledConsoleNeverHoldsUpTheHook) {
    settings.deviceLeft = 1;
    const int presses = 20000;  // far more text than a pipe buffer holds
    int swallowed = 0;
    // Presses 1 ms apart: only the first passes, and each of the other 19,999 is a bounce that
    // would print a line.
    for (int i = 0; i < presses; ++i) swallowed += Send(1000 + i, WM_LBUTTONDOWN);
    EXPECT_EQ(swallowed, presses - 1);

    // Each line is at least 13 bytes, as in "ClickTime:\t1\n", so this waits until that much per
    // press has come or a second has passed.
    std::string text = Printed(presses * 13);
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_GT(lines, 0u);
    // Fewer lines than swallowed presses shows that prints were dropped while the pipe was full,
    // while the Send loop above still finished.
    EXPECT_LT(lines, static_cast<size_t>(presses - 1)) << "nothing was dropped";
}

}  // namespace
