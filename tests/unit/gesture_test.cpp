// Gesture recognition: distances, directions, arrow accumulation and the
// time budget, driven with made-up points and ticks.
#include <gtest/gtest.h>
#include <windows.h>

#include <math.h>
#include <string>
#include <vector>

#include "config/settings.h"
#include "gesture/gesture_logic.h"
#include "gesture/gesture_tracker.h"
#include "platform/display_logic.h"

namespace {

// The expectations follow floor(sqrt(dx² + dy² − 1)) for any nonzero move: (3, 4) has squared
// distance 25 and sqrt(24) ≈ 4.9, so it reads 4 rather than the true 5, while (5, 1) at 26 gives
// sqrt(25) = 5 exactly.
TEST(ApproxDistance, UnderMeasuresByOneAtPerfectSquares) {
    const struct {
        POINT to;
        LONG expected;
    } cases[] = {
        {{0, 0}, 0}, {{1, 0}, 0}, {{3, 0}, 2}, {{4, 0}, 3},   {{5, 0}, 4},
        {{3, 4}, 4}, {{5, 1}, 5}, {{6, 0}, 5}, {{10, 0}, 9}, {{-10, 0}, 9},
        {{0, -6}, 5}, {{3, 1}, 3}, {{-4, -4}, 5},
    };
    for (const auto& c : cases) {
        // Every case is measured from the origin, so the sign of a move must not change the
        // reading: (-10, 0) reads 9 like (10, 0).
        EXPECT_EQ(ApproxDistance(c.to, POINT{0, 0}), c.expected) << c.to.x << "," << c.to.y;
        // Measured the same both ways round.
        EXPECT_EQ(ApproxDistance(POINT{0, 0}, c.to), c.expected);
    }
}

TEST(ApproxDistance, NeverExceedsTheTrueDistanceAndGrowsWithIt) {
    LONG previous = 0;
    // Steps of 1 up to s = 1000 cover every small distance, then steps of 997 reach 4,000,000, a
    // 2000 px move, in a few thousand iterations; x never decreases as s grows, so the readings
    // must not either.
    for (LONG s = 0; s <= 2000 * 2000; s += (s < 1000 ? 1 : 997)) {
        // A point at squared distance s exists only for some s; measure
        // along a line from the origin through (x, 1) instead.
        LONG x = static_cast<LONG>(sqrt(static_cast<double>(s)));
        POINT p = {x, 1};
        LONG d = ApproxDistance(p, POINT{0, 0});
        // (x, 1) lies at true distance sqrt(x² + 1); the approximation may fall short of that but
        // must never pass it.
        EXPECT_LE(d, sqrt(static_cast<double>(x) * x + 1)) << "x " << x;
        EXPECT_GE(d, previous) << "x " << x;
        previous = d;
    }
    // The two thresholds of the tracker: more than 2 means s >= 10, more
    // than 4 means s >= 26.
    EXPECT_EQ(ApproxDistance(POINT{3, 0}, POINT{0, 0}), 2);   // s = 9
    EXPECT_EQ(ApproxDistance(POINT{3, 1}, POINT{0, 0}), 3);   // s = 10
    EXPECT_EQ(ApproxDistance(POINT{5, 0}, POINT{0, 0}), 4);   // s = 25
    EXPECT_EQ(ApproxDistance(POINT{5, 1}, POINT{0, 0}), 5);   // s = 26
}

// The boundary cases fix the ratio at about 2.414 with a strict comparison: for (12, 5) the long
// axis is 12 < 5 × 2.414 ≈ 12.07, so the move is diagonal, while for (13, 5) it is 13 > 12.07, so
// it is the axis direction.
TEST(ClassifyDirection, EightSectorsOfAboutFortyFiveDegrees) {
    const struct {
        POINT move;
        Direction expected;
    } cases[] = {
        {{10, 0}, DIRECTION_RIGHT},     {{10, 4}, DIRECTION_RIGHT},
        {{10, 5}, DIRECTION_DOWN_RIGHT}, {{10, -5}, DIRECTION_UP_RIGHT},
        {{5, -5}, DIRECTION_UP_RIGHT},  {{-5, 5}, DIRECTION_DOWN_LEFT},
        {{-3, 7}, DIRECTION_DOWN_LEFT}, {{-5, -5}, DIRECTION_UP_LEFT},
        {{-3, -8}, DIRECTION_UP},       {{0, -6}, DIRECTION_UP},
        {{0, 6}, DIRECTION_DOWN},       {{-6, 0}, DIRECTION_LEFT},
        // Sector boundaries: 2.414 times the other axis, compared strictly.
        {{12, 5}, DIRECTION_DOWN_RIGHT}, {{13, 5}, DIRECTION_RIGHT},
        {{-13, -5}, DIRECTION_LEFT},    {{-12, -5}, DIRECTION_UP_LEFT},
        {{5, 12}, DIRECTION_DOWN_RIGHT}, {{5, 13}, DIRECTION_DOWN},
        {{5, -13}, DIRECTION_UP},       {{-5, 13}, DIRECTION_DOWN},
        // Exactly on a diagonal is diagonal.
        {{7, 7}, DIRECTION_DOWN_RIGHT}, {{-7, -7}, DIRECTION_UP_LEFT},
        // The axes' own signs: no vertical move counts as right and down.
        {{6, 0}, DIRECTION_RIGHT},      {{0, 0}, DIRECTION_UP_RIGHT},
    };
    for (const auto& c : cases) {
        // Each move is offset from (100, 100) so that negative moves keep positive coordinates;
        // the first argument is the new point and the second the point it came from.
        EXPECT_EQ(ClassifyDirection(POINT{100 + c.move.x, 100 + c.move.y}, POINT{100, 100}),
                  c.expected)
            << c.move.x << "," << c.move.y;
    }
}

// Codes 1 to 8 map in order to up, right, down, left, then the diagonals up-right, down-right,
// down-left and up-left; index 0 holds the empty string.
TEST(DirectionArrows, OneCharacterPerCode) {
    const WCHAR expected[] = L"\x2191\x2192\x2193\x2190\x2197\x2198\x2199\x2196";
    EXPECT_STREQ(DirectionArrows[0], L"");
    for (int code = 1; code <= 8; ++code) {
        EXPECT_EQ(lstrlenW(DirectionArrows[code]), 1);
        EXPECT_EQ(DirectionArrows[code][0], expected[code - 1]) << code;
    }
}

// A stroke: `samples` moves of `step` each, 10 ms apart.  The steps below
// are one sample's worth (more than the sample distance, less than two
// 5-px steps), so each move counts once.
struct Stroke {
    // Offset added to the pointer at each move of the stroke.
    POINT step;
    // Number of moves in the stroke, each one TrackMove call.
    int samples;
};

struct ArrowCase {
    const char* name;
    std::vector<Stroke> strokes;
    const WCHAR* expected;
};

// Each step reads 5 from ApproxDistance ((4, 4) has squared distance 32, and sqrt(31) ≈ 5.6), one
// more than the (5, 0) offset that the tracking test below shows falling short of a sample.
const POINT R = {6, 0}, L_ = {-6, 0}, U = {0, -6}, D = {0, 6}, DR = {4, 4}, UL = {-4, -4};

// Traces: after the first right arrow in the jitter cases, further right samples never add a
// second right arrow and the eight up samples fall one short, so only a ninth appends the up
// arrow. In CountsClearedByAnArrow the five right samples are wiped by the down arrow, leaving
// eight, not thirteen. In SmallStepsAccumulateToASample a 3 px move reads 2, but the sample point
// stays put until the second move lies 6 px from it, so 18 moves make 9 samples.
const ArrowCase arrowCases[] = {
    {"NoMovementNoArrow", {}, L""},
    {"EightSamplesAreNotEnough", {{R, 8}}, L""},
    {"NineSamplesMakeAnArrow", {{R, 9}}, L"\x2192"},
    {"AnArrowIsNeverRepeated", {{R, 18}}, L"\x2192"},
    {"DownRightThenUpLeft", {{DR, 9}, {UL, 9}}, L"\x2198\x2196"},
    {"DownThenRight", {{D, 9}, {R, 9}}, L"\x2193\x2192"},
    {"DownRightDown", {{D, 9}, {R, 9}, {D, 9}}, L"\x2193\x2192\x2193"},
    {"JitterBelowNineAddsNothing",
     {{R, 9}, {U, 1}, {R, 3}, {U, 2}, {R, 3}, {U, 3}, {R, 2}, {U, 2}}, L"\x2192"},
    {"NinthJitterSampleAppendsItsArrow",
     {{R, 9}, {U, 1}, {R, 3}, {U, 2}, {R, 3}, {U, 3}, {R, 2}, {U, 3}}, L"\x2192\x2191"},
    {"CountsClearedByAnArrow", {{R, 5}, {D, 9}, {R, 8}}, L"\x2193"},
    {"SmallStepsAccumulateToASample", {{POINT{3, 0}, 18}}, L"\x2192"},
    {"LeftAndUp", {{L_, 9}, {U, 9}}, L"\x2190\x2191"},
};

class ArrowAccumulation : public ::testing::TestWithParam<ArrowCase> {};

// Ten milliseconds per move keeps every case inside the time budget: the longest, with 27 moves,
// ends 270 ms after the press.
TEST_P(ArrowAccumulation, YieldsTheArrowText) {
    GestureState state = {};
    DWORD tick = 5000;
    POINT at = {400, 400};
    StartGesture(state, at, tick, BASE_DPI);
    for (const Stroke& stroke : GetParam().strokes) {
        for (int i = 0; i < stroke.samples; ++i) {
            at.x += stroke.step.x;
            at.y += stroke.step.y;
            TrackMove(state, at, tick += 10, FALSE);
        }
    }
    // Released at the last move's tick, every case stays within the budget; afterwards the gesture
    // must no longer be active.
    FinishGesture(state, tick);
    EXPECT_STREQ(state.text, GetParam().expected);
    EXPECT_EQ(state.active, 0);
}

INSTANTIATE_TEST_SUITE_P(Gesture, ArrowAccumulation, ::testing::ValuesIn(arrowCases),
                         [](const ::testing::TestParamInfo<ArrowCase>& info) {
                             return std::string(info.param.name);
                         });

// A trail point is taken once the move from the last sample reads more than 2 (squared distance at
// least 10) and a sample once it reads more than 4 (at least 26): (4, 0) reads 3 and gets only a
// trail point, (5, 0) reads 4 and still gets only that, and (6, 0) reads 5 and gets both.
TEST(GestureTracking, SampleAndTrailThresholds) {
    const struct {
        POINT offset;
        UINT expected;
    } cases[] = {
        {{3, 0}, 0},
        {{4, 0}, TRACK_TRAIL_POINT},
        {{5, 0}, TRACK_TRAIL_POINT},
        {{6, 0}, TRACK_TRAIL_POINT | TRACK_SAMPLED},
        {{4, 4}, TRACK_TRAIL_POINT | TRACK_SAMPLED},
        {{5, 1}, TRACK_TRAIL_POINT | TRACK_SAMPLED},
        {{0, -3}, 0},
        {{3, 1}, TRACK_TRAIL_POINT},
    };
    for (const auto& c : cases) {
        for (BOOL trailOn : {TRUE, FALSE}) {
            GestureState state = {};
            POINT press = {200, 200};
            StartGesture(state, press, 1000, BASE_DPI);
            POINT at = {press.x + c.offset.x, press.y + c.offset.y};
            // With the trail off, the trail-point bit must never be reported; the sampled bit is
            // unaffected.
            UINT expected = trailOn ? c.expected : (c.expected & ~static_cast<UINT>(TRACK_TRAIL_POINT));
            EXPECT_EQ(TrackMove(state, at, 1010, trailOn), expected)
                << c.offset.x << "," << c.offset.y << " trail " << trailOn;
            // The sample point moves only with a sample.
            POINT expectedLast = (c.expected & TRACK_SAMPLED) ? at : press;
            EXPECT_EQ(state.lastPoint.x, expectedLast.x);
            EXPECT_EQ(state.lastPoint.y, expectedLast.y);
        }
    }
}

TEST(GestureTracking, TimeBudgetIsFifteenHundredMillisecondsInclusive) {
    const struct {
        DWORD releaseAfter;
        const WCHAR* expected;
    } cases[] = {{1499, L"\x2192"}, {1500, L"\x2192"}, {1501, L""}, {60000, L""}};
    for (const auto& c : cases) {
        GestureState state = {};
        // 0xFFFFFF00 is 256 ms before the wrap, so a release 1501 ms later lands at tick 1245, and
        // only a wrap-safe difference yields 1501.
        StartGesture(state, POINT{0, 0}, 0xFFFFFF00u, BASE_DPI);  // the tick count wraps meanwhile
        // Nine right moves ending 9 ms after the press; they give the right arrow whenever the
        // release is within the budget.
        for (int i = 1; i <= 9; ++i) TrackMove(state, POINT{10 * i, 0}, 0xFFFFFF00u + i, FALSE);
        FinishGesture(state, 0xFFFFFF00u + c.releaseAfter);
        EXPECT_STREQ(state.text, c.expected) << "released after " << c.releaseAfter;
    }
}

// Eight 6 px moves leave eight right counts and the sample point at x = 48; the move at tick 2501,
// 1501 ms after the press, is over the budget and must change neither.
TEST(GestureTracking, MovesAfterTheBudgetTakeNothing) {
    GestureState state = {};
    StartGesture(state, POINT{0, 0}, 1000, BASE_DPI);
    for (int i = 1; i <= 8; ++i) TrackMove(state, POINT{6 * i, 0}, 1000 + i, TRUE);
    EXPECT_EQ(TrackMove(state, POINT{90, 0}, 2501, TRUE), static_cast<UINT>(TRACK_OVER_BUDGET));
    EXPECT_EQ(state.counts[DIRECTION_RIGHT - 1], 8);
    EXPECT_EQ(state.lastPoint.x, 48);
}

// The text keeps only its first 25 arrows and the slot at GESTURE_TEXT_CAPACITY − 1 must stay the
// terminator, while recognition still follows the strokes.
TEST(GestureTracking, TextKeepsItsFirstTwentyFiveArrows) {
    GestureState state = {};
    POINT at = {0, 0};
    DWORD tick = 1000;
    StartGesture(state, at, tick, BASE_DPI);
    std::wstring expected;
    // 30 alternating strokes right and down, 9 samples each; each sample
    // is 1 ms apart to stay inside the budget.
    for (int stroke = 0; stroke < 30; ++stroke) {
        // Alternating keeps each stroke different from the last arrow, since a repeated direction
        // adds no arrow.
        POINT step = (stroke % 2 == 0) ? R : D;
        for (int i = 0; i < 9; ++i) {
            at.x += step.x;
            at.y += step.y;
            TrackMove(state, at, ++tick, FALSE);
        }
        if (stroke < 25) expected += (stroke % 2 == 0) ? L'\x2192' : L'\x2193';
    }
    FinishGesture(state, tick);
    EXPECT_EQ(std::wstring(state.text), expected);
    EXPECT_EQ(state.text[GESTURE_TEXT_CAPACITY - 1], L'\0');
    EXPECT_EQ(state.lastDirection, DIRECTION_DOWN) << "recognition goes on past the text's end";
}

// The tracker of the process, as the hook drives it (trail off, so no
// overlay is involved).
TEST(GestureTracker, NewPressRestartsWithItsOwnPointAlone) {
    // The tracker, its trail and the settings are process-wide, so the trail setting is set here
    // whatever an earlier test left in it.
    settings.gestureTrail = 0;
    BeginGesture(POINT{100, 100}, 1000);
    // The gesture number is the key for reading its trail; it must change with each press.
    DWORD first = gestureState.number;
    for (int i = 1; i <= 9; ++i) TrackGesture(POINT{100, 100 + 10 * i}, 1000 + i);
    EXPECT_STREQ(gestureState.text, L"\x2193");
    POINT points[8];
    // With the trail off, the moves add no points: only the press point is kept.
    EXPECT_EQ(CopyTrailPoints(first, points, 8), 1);
    // A second press without a release restarts the tracker instead of continuing the first
    // gesture.
    BeginGesture(POINT{300, 300}, 1100);
    EXPECT_EQ(gestureState.active, 1);
    EXPECT_STREQ(gestureState.text, L"");
    EXPECT_NE(gestureState.number, first);
    // The earlier gesture's overlay must never draw the new one's points.
    EXPECT_FALSE(IsTrailOf(first));
    EXPECT_EQ(CopyTrailPoints(first, points, 8), 0);
    ASSERT_EQ(CopyTrailPoints(gestureState.number, points, 8), 1);
    EXPECT_EQ(points[0].x, 300);
    // The new gesture has made no moves, so its release yields empty text.
    EXPECT_STREQ(EndGesture(1200), L"");
    EXPECT_EQ(gestureState.active, 0);
}

// Run twice: the gesture's trail must be gone either after the release or after a move past the
// budget.
TEST(GestureTracker, TrailEndsWithTheReleaseOrTheFirstMoveAfterTheBudget) {
    settings.gestureTrail = 0;
    for (BOOL overBudget : {FALSE, TRUE}) {
        SCOPED_TRACE(overBudget ? "late move" : "release");
        BeginGesture(POINT{100, 100}, 1000);
        DWORD gesture = gestureState.number;
        for (int i = 1; i <= 9; ++i) TrackGesture(POINT{100, 100 + 10 * i}, 1000 + i);
        POINT points[16];
        ASSERT_EQ(CopyTrailPoints(gesture, points, 16), 1) << "the press point";
        if (overBudget)
            TrackGesture(POINT{100, 300}, 1000 + GESTURE_BUDGET_MS + 1);
        else
            EndGesture(1100);
        EXPECT_FALSE(IsTrailOf(gesture));
        EXPECT_EQ(CopyTrailPoints(gesture, points, 16), 0);
        // Ends the late-move run's gesture before the next iteration; in the release run the
        // gesture has already ended.
        EndGesture(1000 + GESTURE_BUDGET_MS + 2);
    }
}

TEST(GestureTracker, TrailStaysWithinItsCapacity) {
    settings.gestureTrail = 0;
    BeginGesture(POINT{0, 0}, 1000);
    DWORD gesture = gestureState.number;
    // Clears the press point first, so the counts below depend only on the appended points.
    EmptyTrailPoints();
    for (int i = 0; i < TRAIL_CAPACITY + 100; ++i) AppendTrailPoint(POINT{i, i});
    // Static, so this array of TRAIL_CAPACITY + 100 points lives outside the stack frame.
    static POINT points[TRAIL_CAPACITY + 100];
    // The 100 points past capacity are not stored; the copy count is also limited by the caller's
    // room, 10 in the next line.
    EXPECT_EQ(CopyTrailPoints(gesture, points, TRAIL_CAPACITY + 100), TRAIL_CAPACITY);
    EXPECT_EQ(CopyTrailPoints(gesture, points, 10), 10);
    EmptyTrailPoints();
    EXPECT_EQ(CopyTrailPoints(gesture, points, 10), 0);
    EXPECT_TRUE(IsTrailOf(gesture)) << "emptied, the trail is still its gesture's";
    EndGesture(1100);
}

}  // namespace
