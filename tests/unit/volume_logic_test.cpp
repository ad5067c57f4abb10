// The decisions of the volume feature: percentages, the level bar, the
// watch's reporting rule and the indicator's fade schedule.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "volume/volume_logic.h"

namespace {

TEST(LevelSegments, FollowTheBarTableOverTheWholeRange) {
    // (first volume of a run, segments); each run ends where the next begins.
    const struct {
        INT from;
        INT segments;
    } runs[] = {{0, 0},   {1, 1},   {7, 2},   {14, 3},  {20, 4},   {26, 5},
                {32, 6},  {39, 7},  {45, 8},  {51, 9},  {57, 10},  {64, 11},
                {70, 12}, {76, 13}, {82, 14}, {89, 15}, {95, 16}, {101, -1}};
    for (size_t r = 0; runs[r].segments >= 0; ++r)
        for (INT v = runs[r].from; v < runs[r + 1].from; ++v)
            EXPECT_EQ(LevelSegments(v), runs[r].segments) << "volume " << v;
}

TEST(MasterVolumeArithmetic, ScalarIsTruncatedNotRounded) {
    const struct {
        float scalar;
        INT percent;
    } cases[] = {{0.0f, 0}, {0.5f, 50}, {1.0f, 100}, {0.57f, 56}, {0.58f, 57},
                 {0.01f, 0}, {1.5f, 100}, {-0.2f, 0}};
    for (const auto& c : cases) EXPECT_EQ(ScalarToPercent(c.scalar), c.percent) << c.scalar;
}

TEST(MasterVolumeArithmetic, MixerValueOfMaximum) {
    const struct {
        DWORD value, maximum;
        INT percent;
    } cases[] = {{65535, 65535, 100}, {32767, 65535, 49}, {0, 65535, 0},
                 {5, 0, 0},            // a control with maximum 0 divides nothing
                 {0xFFFFFFFF, 0xFFFFFFFF, 100},  // a full 32-bit range does not overflow
                 {0x80000000, 0xFFFFFFFF, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(MixerToPercent(c.value, c.maximum), c.percent) << c.value << " of " << c.maximum;
}

TEST(MasterVolumeArithmetic, MixerIsAskedForNoMoreValuesThanItsArrayHolds) {
    EXPECT_EQ(MixerChannelsToAsk(1), 1u);
    EXPECT_EQ(MixerChannelsToAsk(2), 2u);
    EXPECT_EQ(MixerChannelsToAsk(6), 1u);  // a 5.1 line: one uniform value
    EXPECT_EQ(MixerChannelsToAsk(0), 1u);
}

TEST(MasterVolumeArithmetic, CoreAudioFromVersionSixOn) {
    EXPECT_FALSE(UsesCoreAudio(5));
    EXPECT_TRUE(UsesCoreAudio(6));
    EXPECT_TRUE(UsesCoreAudio(10));
}

TEST(VolumeWheelSteps, OneStepPerWholeNotchOfDeltaInOneDirection) {
    const struct {
        const char* name;
        std::vector<SHORT> deltas;
        std::vector<INT> steps;  // what each event completes
    } cases[] = {
        {"a touchpad's 8 x 30: two notches", {30, 30, 30, 30, 30, 30, 30, 30},
         {0, 0, 0, 1, 0, 0, 0, 1}},
        {"3 x 50, then a notch back: the remainder is dropped", {50, 50, 50, -120},
         {0, 0, 1, -1}},
        {"a reversal drops a remainder that made no step", {90, -45, -45, -30}, {0, 0, 0, -1}},
        {"ordinary notches", {120, 120, -120, -120}, {1, 1, -1, -1}},
        {"a fast spin reported as one event", {360, -240}, {3, -2}},
        {"a delta of 0 steps nothing", {0, 0, 120}, {0, 0, 1}},
        {"varying parts add up exactly", {45, 15, 60, 30, 30, 45, 15}, {0, 0, 1, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        INT remainder = 0;
        std::vector<INT> steps;
        for (SHORT delta : c.deltas) steps.push_back(VolumeWheelSteps(remainder, delta));
        EXPECT_EQ(steps, c.steps) << c.name;
    }
}

// --- the run of notches ------------------------------------------------------------

const SHORT KEY_UP = 0;
const SHORT HELD = static_cast<SHORT>(0x8000);
const SHORT PRESSED_ANEW = static_cast<SHORT>(0x8001);  // held, and pressed since last asked

// One mouse event as the hook meets it: a notch, or a move.
struct RunEvent {
    char kind;    // 'n' a notch, 'm' a move
    DWORD now;
    SHORT key;    // the hotkey's async state
    SHORT delta;  // notches only
    // What is expected.  A notch: taken (the key held), its whole steps and
    // whether it asks for the mask.  A move: whether it asks for the key.
    bool taken, mask;
    INT steps;
    bool asks;
};

RunEvent Notch(DWORD now, SHORT key, SHORT delta, INT steps, bool mask) {
    return {'n', now, key, delta, (key & 0x8000) != 0, mask, steps, false};
}
RunEvent Move(DWORD now, SHORT key, bool asks) { return {'m', now, key, 0, false, false, 0, asks}; }

TEST(VolumeRun, ARunOpensWithTheMaskAndEndsWithAPauseOrTheKey) {
    const struct {
        const char* name;
        std::vector<RunEvent> events;
    } cases[] = {
        {"notches up to 100 ms apart make one run",
         {Notch(1000, HELD, 120, 1, true), Notch(1050, HELD, 120, 1, false),
          Notch(1150, HELD, -120, -1, false)}},
        {"a pause of more than 100 ms opens a new run",
         {Notch(1000, HELD, 120, 1, true), Notch(1101, HELD, 120, 1, true),
          Notch(1160, HELD, 120, 1, false)}},
        {"the key let go between notches, seen on a move",
         {Notch(1000, HELD, 120, 1, true), Move(1010, KEY_UP, true), Notch(1020, HELD, 120, 1, true)}},
        {"the key pressed anew between notches, seen on the notch",
         {Notch(1000, HELD, 120, 1, true), Notch(1020, PRESSED_ANEW, 120, 1, true),
          Notch(1040, HELD, 120, 1, false)}},
        {"a notch with the key up is not taken and ends the run",
         {Notch(1000, HELD, 120, 1, true), Notch(1010, KEY_UP, 120, 0, false),
          Notch(1020, HELD, 120, 1, true)}},
        {"moves ask for the key only while a run is open",
         {Move(1000, KEY_UP, false), Notch(1010, HELD, -120, -1, true), Move(1020, HELD, true),
          Move(1030, KEY_UP, true), Move(1040, KEY_UP, false)}},
        {"small deltas add up within a run",
         {Notch(1000, HELD, 60, 0, true), Notch(1010, HELD, 60, 1, false),
          Notch(1020, HELD, 30, 0, false), Notch(1030, HELD, 90, 1, false)}},
        {"what made no step is dropped at a pause",
         {Notch(1000, HELD, 60, 0, true), Notch(1200, HELD, 60, 0, true),
          Notch(1210, HELD, 60, 1, false)}},
        {"what made no step is dropped when the key is let go",
         {Notch(1000, HELD, 90, 0, true), Move(1010, KEY_UP, true), Notch(1020, HELD, 90, 0, true),
          Notch(1030, HELD, 30, 1, false)}},
        {"a run goes on over the wrap of the tick count",
         {Notch(0xFFFFFFC0u, HELD, 120, 1, true), Notch(0x00000010u, HELD, 120, 1, false)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VolumeRun run = {};
        for (size_t i = 0; i < c.events.size(); ++i) {
            const RunEvent& e = c.events[i];
            SCOPED_TRACE(i);
            if (e.kind == 'm') {
                bool asks = VolumeRunWatchesHotkey(run) != FALSE;
                EXPECT_EQ(asks, e.asks);
                if (asks) NoteVolumeHotkey(run, e.key);
                continue;
            }
            bool taken = NoteVolumeHotkey(run, e.key) != FALSE;
            ASSERT_EQ(taken, e.taken);
            if (!taken) continue;
            VolumeNotchPlan plan = TakeVolumeNotch(run, e.now, e.delta);
            EXPECT_EQ(plan.steps, e.steps);
            EXPECT_EQ(plan.maskRelease != FALSE, e.mask);
        }
    }
}

TEST(VolumeCommand, UpForAPositiveDeltaDownOtherwise) {
    EXPECT_EQ(VolumeCommandLParam(120), 0xA0000);
    EXPECT_EQ(VolumeCommandLParam(1), 0xA0000);
    EXPECT_EQ(VolumeCommandLParam(0), 0x90000);
    EXPECT_EQ(VolumeCommandLParam(-120), 0x90000);
}

TEST(IndicatorOrigin, CentredOnScreenWidthAndMaximisedHeight) {
    POINT p = IndicatorOrigin(1280, 770, 250, 250);
    EXPECT_EQ(p.x, 515);
    EXPECT_EQ(p.y, 260);
    p = IndicatorOrigin(1025, 251, 250, 250);  // odd sizes truncate
    EXPECT_EQ(p.x, 387);
    EXPECT_EQ(p.y, 0);
}

// --- the fade schedule ----------------------------------------------------------

struct FadeRun {
    std::vector<int> frames;  // constant alphas shown, in order
    int ticks = 0;            // timer ticks until the close
    bool closed = false;
};

// Runs one indicator from its start at `start` with a 40 ms timer, taking
// the volume for each tick from `volumeAt(tick number)`, for at most
// `maxTicks` ticks.
template <typename VolumeAt>
FadeRun RunIndicator(OsdFade& fade, VolumeAt volumeAt, int maxTicks = 500, DWORD start = 5000) {
    FadeRun run;
    BeginOsdFade(fade, volumeAt(0), start);
    run.frames.push_back(OsdAlpha(fade.opacity));
    for (int tick = 1; tick <= maxTicks; ++tick) {
        UINT action = OsdFadeTick(fade, start + 40 * tick, volumeAt(tick));
        run.ticks = tick;
        if (action & OSD_CLOSE) {
            run.closed = true;
            break;
        }
        if (action & OSD_REPAINT) run.frames.push_back(OsdAlpha(fade.opacity));
    }
    return run;
}

std::vector<int> FadeOutFrom255() {
    std::vector<int> frames;
    double opacity = 255.0f;
    for (;;) {
        opacity = static_cast<float>(opacity / static_cast<double>(1.1f));
        if (opacity < 10) break;
        frames.push_back(static_cast<int>(opacity));
    }
    return frames;
}

TEST(IndicatorFade, FromFortyItFadesInHoldsThenFadesOutAndCloses) {
    OsdFade fade = {40.0f, 0, 0, 0};
    FadeRun run = RunIndicator(fade, [](int) { return 70; });

    std::vector<int> expected = {40, 48, 57, 69, 82, 99, 119, 143, 171, 206, 247};
    std::vector<int> fadeOut = FadeOutFrom255();
    ASSERT_EQ(fadeOut.size(), 33u);
    EXPECT_EQ(fadeOut.front(), 231);
    EXPECT_EQ(fadeOut[1], 210);
    EXPECT_EQ(fadeOut[2], 191);
    EXPECT_EQ(fadeOut[fadeOut.size() - 2], 12);
    EXPECT_EQ(fadeOut.back(), 10);
    expected.insert(expected.end(), fadeOut.begin(), fadeOut.end());
    EXPECT_EQ(run.frames, expected);
    ASSERT_TRUE(run.closed);
    // Ticks at 40 ms: the first more than 2000 ms after the start (tick 51)
    // turns the fade; 34 more ticks bring it below 10.
    EXPECT_EQ(run.ticks, 51 + 34);
    EXPECT_NEAR(fade.opacity, 9.98, 0.005);
}

TEST(IndicatorFade, AChangeDuringTheHoldRepaintsAt255AndReArmsTheHold) {
    OsdFade fade = {40.0f, 0, 0, 0};
    // The volume moves from 70 to 64 at tick 30 (1200 ms).
    FadeRun run = RunIndicator(fade, [](int tick) { return tick < 30 ? 70 : 64; }, 150);
    ASSERT_GE(run.frames.size(), 12u);
    EXPECT_EQ(run.frames[10], 247);
    EXPECT_EQ(run.frames[11], 255) << "the change repaints at full opacity";
    // The fade-out starts at the first tick more than 2000 ms after the change.
    EXPECT_EQ(run.ticks, 30 + 51 + 34);
}

TEST(IndicatorFade, AChangeDuringTheFadeOutClosesAtOnce) {
    OsdFade fade = {40.0f, 0, 0, 0};
    FadeRun run = RunIndicator(fade, [](int tick) { return tick < 56 ? 70 : 75; });
    EXPECT_TRUE(run.closed);
    EXPECT_EQ(run.ticks, 56);
    EXPECT_GT(fade.opacity, 100.0f) << "closed mid-fade, not faded out";
}

TEST(IndicatorFade, ANewIndicatorResumesFromTheOpacityTheLastLeft) {
    OsdFade fade = {150.0f, 0, 0, 0};
    FadeRun run = RunIndicator(fade, [](int) { return 30; }, 40);
    EXPECT_EQ(run.frames, (std::vector<int>{150, 180, 216}))
        << "the tick that reaches 255 does not repaint, so 216 holds";
    EXPECT_FALSE(run.closed);

    OsdFade faint = {9.98f, 0, 0, 0};
    BeginOsdFade(faint, 30, 0);
    EXPECT_EQ(faint.opacity, 40.0f) << "a faded-out indicator is followed by one from 40";
}

TEST(IndicatorFade, HoldSurvivesTheTickCountWrap) {
    OsdFade fade = {255.0f, 0, 0, 0};
    FadeRun run = RunIndicator(fade, [](int) { return 50; }, 200, 0xFFFFFF00u);
    EXPECT_EQ(run.ticks, 51 + 34);
}

// --- the volume watch ---------------------------------------------------------

TEST(VolumeWatchRule, FirstReadingAndReadingsAfterZeroAreOnlyRecorded) {
    const struct {
        INT reading;
        bool reported;
    } steps[] = {{30, false}, {30, false}, {0, true}, {0, false}, {6, false}, {10, true}, {10, false}};
    INT lastKnown = 0;
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        EXPECT_EQ(WatchReports(lastKnown, steps[i].reading) != FALSE, steps[i].reported)
            << "step " << i << ", reading " << steps[i].reading;
        EXPECT_EQ(lastKnown, steps[i].reading);
    }
}

}  // namespace
