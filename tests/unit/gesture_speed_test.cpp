// Gestures recognised as drawn at any hand speed and report rate: a move
// counts for the distance it covers, slow input counts as it always did,
// and a corner crossed inside one long move adds no arrow of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <random>
#include <string>
#include <vector>

#include "gesture/gesture_logic.h"
#include "platform/display_logic.h"
#include "tests/corpus/stroke_corpus.h"

namespace {

const WCHAR UP[] = L"\x2191", RIGHT[] = L"\x2192", DOWN[] = L"\x2193", LEFT[] = L"\x2190",
            UP_RIGHT[] = L"\x2197", DOWN_RIGHT[] = L"\x2198", DOWN_LEFT[] = L"\x2199",
            UP_LEFT[] = L"\x2196";

// The gesture's arrows after a press at (500, 500) and the given moves,
// each relative to the one before, 8 ms apart.
std::wstring ArrowsOf(const std::vector<POINT>& moves, UINT dpi = BASE_DPI) {
    GestureState state = {};
    POINT at = {500, 500};
    DWORD tick = 1000;
    StartGesture(state, at, tick, dpi);
    for (POINT move : moves) {
        at.x += move.x;
        at.y += move.y;
        TrackMove(state, at, tick += 8, FALSE);
    }
    FinishGesture(state, tick);
    return state.text;
}

// Every sample counting once: how moves of a few pixels were always counted.
struct OneCountPerSample {
    POINT last;
    int counts[8] = {};
    int lastDirection = 0;
    std::wstring text;

    void Move(POINT at) {
        if (ApproxDistance(at, last) <= SAMPLE_DISTANCE) return;
        ++counts[ClassifyDirection(at, last) - 1];
        for (int c = 1; c <= 8; ++c) {
            if (counts[c - 1] < ARROW_SAMPLES || c == lastDirection) continue;
            text += DirectionArrows[c][0];
            lastDirection = c;
            for (int& count : counts) count = 0;
        }
        last = at;
    }
};

TEST(GestureSpeed, SlowInputCountsExactlyAsEverySampleOnce) {
    // Wandering strokes of 1-5 px steps (whole-pixel moves no longer than
    // 5 px), checked after every move against one count per sample.
    std::mt19937 rng(15);
    for (int walk = 0; walk < 300; ++walk) {
        GestureState state = {};
        POINT at = {500, 500};
        StartGesture(state, at, 1000, BASE_DPI);
        OneCountPerSample before;
        before.last = at;
        int heading = rng() % 8;
        for (int move = 0; move < 150; ++move) {
            if (rng() % 12 == 0) heading = rng() % 8;
            POINT step;
            do {
                const int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
                int length = 1 + rng() % 5;
                step = POINT{dx[heading] * length + static_cast<LONG>(rng() % 3) - 1,
                             dy[heading] * length + static_cast<LONG>(rng() % 3) - 1};
            } while (step.x * step.x + step.y * step.y > 25 || (step.x == 0 && step.y == 0));
            at.x += step.x;
            at.y += step.y;
            TrackMove(state, at, 1001 + move, FALSE);
            before.Move(at);
            ASSERT_EQ(std::wstring(state.text), before.text) << "walk " << walk << " move " << move;
            for (int c = 0; c < 8; ++c)
                ASSERT_EQ(state.counts[c], before.counts[c]) << "walk " << walk << " move " << move;
        }
    }
}

struct MoveCase {
    const char* name;
    std::vector<POINT> moves;
    const WCHAR* expected;
    UINT dpi;
};

class LongMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(LongMoves, GiveTheArrowsOfTheirDistance) {
    EXPECT_EQ(ArrowsOf(GetParam().moves, GetParam().dpi), GetParam().expected);
}

const MoveCase longMoveCases[] = {
    // One move of nine 5-px steps is an arrow, in each direction; eight are not.
    {"FortyFivePxRight", {{45, 0}}, RIGHT, 96},
    {"FortyFourPxRightIsTooShort", {{44, 0}}, L"", 96},
    {"FortyFivePxUp", {{0, -45}}, UP, 96},
    {"FortyFivePxLeft", {{-45, 0}}, LEFT, 96},
    {"FortyFivePxDown", {{0, 45}}, DOWN, 96},
    {"FortyFivePxUpRight", {{32, -32}}, UP_RIGHT, 96},
    {"FortyFivePxDownRight", {{32, 32}}, DOWN_RIGHT, 96},
    {"FortyFivePxDownLeft", {{-32, 32}}, DOWN_LEFT, 96},
    {"FortyFivePxUpLeft", {{-32, -32}}, UP_LEFT, 96},
    {"FarMoveIsOneArrow", {{900, 0}}, RIGHT, 96},
    {"MoveAcrossAHugeDesk", {{-30000, 0}, {0, 25000}}, L"\x2190\x2193", 96},
    // At 200 % the steps are 9 px: the same hand movement.
    {"EightyOnePxAt200Percent", {{81, 0}}, RIGHT, 192},
    {"EightyPxAt200PercentIsTooShort", {{80, 0}}, L"", 192},
    // Quick strokes as a 125 Hz mouse reports them: 4 moves of 30 px each.
    {"QuickDownThenRight", {{0, 30}, {0, 30}, {0, 30}, {0, 30}, {30, 0}, {30, 0}, {30, 0}, {30, 0}},
     L"\x2193\x2192", 96},
    {"QuickUpLeftThenDownLeft", {{-22, -22}, {-22, -22}, {-22, 22}, {-22, 22}}, L"\x2196\x2199", 96},
    // Long and short moves mixed: the long ones count more, the short ones
    // once each.
    {"LongThenShortSamples", {{0, 30}, {0, 6}, {0, 6}, {0, 6}}, DOWN, 96},
    {"ShortSamplesAloneTooFew", {{0, 6}, {0, 6}, {0, 6}, {0, 6}, {0, 6}}, L"", 96},
    // Long moves in the direction of the last arrow never repeat it.
    {"NoRepeatedArrow", {{60, 0}, {60, 0}, {60, 0}}, RIGHT, 96},
};

INSTANTIATE_TEST_SUITE_P(Gesture, LongMoves, ::testing::ValuesIn(longMoveCases),
                         [](const ::testing::TestParamInfo<MoveCase>& info) {
                             return std::string(info.param.name);
                         });

class MergedCorners : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MergedCorners, AddNoArrowOfTheirOwn) {
    EXPECT_EQ(ArrowsOf(GetParam().moves, GetParam().dpi), GetParam().expected);
}

const MoveCase mergedCornerCases[] = {
    // Down 60 then right 60, arriving as three moves: the middle one cuts
    // the corner.  Counted as a down-right stroke it would be too short for
    // either stroke, or make a down-right arrow of its own.
    {"DownRightInThreeEvenMoves", {{0, 40}, {20, 20}, {40, 0}}, L"\x2193\x2192", 96},
    {"DownRightInThreeWideCorner", {{0, 30}, {30, 30}, {30, 0}}, L"\x2193\x2192", 96},
    {"DownRightCornerLongerThanAnArrow", {{0, 20}, {40, 40}, {20, 0}}, L"\x2193\x2192", 96},
    {"RightUpInThreeMoves", {{40, 0}, {20, -20}, {0, -40}}, L"\x2192\x2191", 96},
    {"LeftDownInThreeMoves", {{-30, 0}, {-30, 30}, {0, 30}}, L"\x2190\x2193", 96},
    {"DownRightAt200Percent", {{0, 60}, {40, 40}, {60, 0}}, L"\x2193\x2192", 192},
    // A long move that stands apart from both sides and lies between
    // neither counts once, as a short move: its length makes no arrow.
    {"SideStepInAStroke", {{30, 0}, {30, 0}, {35, 35}, {30, 0}}, RIGHT, 96},
    // Strokes of a single long move each, at the start and at the end,
    // count in full: nothing follows or precedes them to share a corner.
    {"OneMoveStrokes", {{0, 60}, {60, 0}}, L"\x2193\x2192", 96},
    {"DiagonalStrokeAtTheEnd", {{0, 6}, {0, 6}, {0, 6}, {0, 6}, {0, 6}, {0, 6}, {0, 6}, {0, 6},
                                {0, 6}, {40, 40}}, L"\x2193\x2198", 96},
};

INSTANTIATE_TEST_SUITE_P(Gesture, MergedCorners, ::testing::ValuesIn(mergedCornerCases),
                         [](const ::testing::TestParamInfo<MoveCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(GestureSpeed, AHeldMoveOverTheBudgetAddsNothing) {
    GestureState state = {};
    StartGesture(state, POINT{0, 0}, 1000, BASE_DPI);
    TrackMove(state, POINT{0, 60}, 1010, FALSE);
    TrackMove(state, POINT{60, 60}, 1020, FALSE);  // held: could still be a corner
    FinishGesture(state, 2501);
    EXPECT_STREQ(state.text, L"");
    EXPECT_EQ(state.held.direction, DIRECTION_NONE);
}

// The hand-drawn corpus: at least 99 % of the gestures of every report rate
// and speed give the arrows meant.
struct CorpusCase {
    CorpusCell cell;
    UINT dpi;
};

class HandDrawnCorpus : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(HandDrawnCorpus, RecognisesNinetyNinePercentOfEveryCell) {
    const CorpusCase& c = GetParam();
    std::vector<DrawnGesture> corpus = DrawCorpus(c.cell, 1000, 7u * c.cell.reportRate + c.cell.speed,
                                                  c.dpi / 96.0);
    std::vector<int> failures;
    double rate = RecognitionRate(corpus, c.dpi, &failures);
    std::string example;
    if (!failures.empty()) {
        const DrawnGesture& g = corpus[failures[0]];
        example = " e.g. gesture " + std::to_string(failures[0]) + " of " +
                  std::to_string(g.arrows.size()) + " strokes gave " +
                  std::to_string(Recognise(g, c.dpi).size()) + " arrows";
    }
    EXPECT_GE(rate, 0.99) << c.cell.reportRate << " Hz, " << c.cell.speed << " px/s, " << c.dpi
                          << " dpi:" << example;
    // The corpus holds what it claims: gestures of one, two and three strokes.
    size_t longest = 0;
    for (const DrawnGesture& g : corpus) {
        ASSERT_LE(g.releaseMs, static_cast<DWORD>(GESTURE_BUDGET_MS));
        if (g.arrows.size() > longest) longest = g.arrows.size();
    }
    EXPECT_EQ(longest, 3u);
}

std::vector<CorpusCase> CorpusCases() {
    std::vector<CorpusCase> cases;
    for (UINT dpi : {96u, 192u})
        for (int rate : corpusReportRates)
            for (int speed : corpusSpeeds) cases.push_back(CorpusCase{{rate, speed}, dpi});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Gesture, HandDrawnCorpus, ::testing::ValuesIn(CorpusCases()),
                         [](const ::testing::TestParamInfo<CorpusCase>& info) {
                             return std::to_string(info.param.cell.reportRate) + "Hz_" +
                                    std::to_string(info.param.cell.speed) + "pxs_" +
                                    std::to_string(info.param.dpi) + "dpi";
                         });

}  // namespace
