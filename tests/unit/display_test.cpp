// Scaled screens and desks of several monitors: the scaled sizes, pens and
// distances at the common scales, where the indicator and the overlay go on
// made-up desks, the fade plan, and the display queries with their seam.
#include <gtest/gtest.h>
#include <windows.h>

#include "gesture/gesture_logic.h"
#include "gesture/trail_logic.h"
#include "platform/display.h"
#include "platform/display_logic.h"
#include "volume/volume_logic.h"

namespace {

// --- scaled lengths ------------------------------------------------------------

TEST(DisplayScale, LengthsPensAndDistancesAtTheCommonScales) {
    const struct {
        UINT dpi;
        INT indicator, panelWidth, panelHeight, panelCorner, segmentLeft, segmentTop;
        INT segmentWidth, segmentHeight;
        float pen;
        LONG trail, sample;
    } cases[] = {
        // 100 %: the lengths as designed.
        {96, 250, 211, 206, 10, 43, 175, 9, 13, 3.5f, 2, 4},
        // 125 %: 312.5, 263.75, 257.5, 12.5, 53.75, 218.75, 11.25, 16.25,
        // 2.5 and 5, halves rounded up.
        {120, 313, 264, 258, 13, 54, 219, 11, 16, 4.375f, 3, 5},
        {144, 375, 317, 309, 15, 65, 263, 14, 20, 5.25f, 3, 6},  // 150 %
        {192, 500, 422, 412, 20, 86, 350, 18, 26, 7.0f, 4, 8},   // 200 %
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi");
        OsdLayout layout = OsdLayoutForDpi(c.dpi);
        EXPECT_EQ(layout.size, c.indicator);
        EXPECT_EQ(layout.panel.left, c.panelCorner);
        EXPECT_EQ(layout.panel.top, c.panelCorner);
        EXPECT_EQ(layout.panel.right - layout.panel.left, c.panelWidth);
        EXPECT_EQ(layout.panel.bottom - layout.panel.top, c.panelHeight);
        EXPECT_EQ(layout.segmentLeft[0], c.segmentLeft);
        EXPECT_EQ(layout.segmentTop, c.segmentTop);
        EXPECT_EQ(layout.segmentWidth, c.segmentWidth);
        EXPECT_EQ(layout.segmentHeight, c.segmentHeight);
        EXPECT_FLOAT_EQ(TrailPenWidth(c.dpi), c.pen);
        GestureDistances distances = GestureDistancesForDpi(c.dpi);
        EXPECT_EQ(distances.trail, c.trail);
        EXPECT_EQ(distances.sample, c.sample);
    }
}

TEST(DisplayScale, SegmentsStayInOrderWithoutOverlapAtEveryScale) {
    // Each corner is rounded on its own, so the step wobbles by a pixel at
    // 125 %; the bar still runs left to right, one segment beside the next.
    for (UINT dpi : {96u, 120u, 144u, 168u, 192u, 240u}) {
        OsdLayout layout = OsdLayoutForDpi(dpi);
        for (INT k = 1; k < OSD_SEGMENTS; ++k) {
            INT step = layout.segmentLeft[k] - layout.segmentLeft[k - 1];
            EXPECT_GE(step, layout.segmentWidth - 1) << dpi << " dpi, segment " << k;
            EXPECT_LE(step, layout.segmentWidth + 1) << dpi << " dpi, segment " << k;
        }
        EXPECT_LE(layout.segmentLeft[OSD_SEGMENTS - 1] + layout.segmentWidth, layout.panel.right);
        EXPECT_LE(layout.panel.right, layout.size);
        EXPECT_LE(layout.panel.bottom, layout.size);
    }
    // At 200 % every place is exactly twice the 100 % one.
    OsdLayout one = OsdLayoutForDpi(96), two = OsdLayoutForDpi(192);
    for (INT k = 0; k < OSD_SEGMENTS; ++k) EXPECT_EQ(two.segmentLeft[k], 2 * one.segmentLeft[k]);
}

TEST(DisplayScale, RoundingAndTheDpiToUse) {
    const struct {
        INT pixels;
        UINT dpi;
        INT scaled;
    } lengths[] = {{1, 144, 2}, {3, 120, 4}, {-3, 120, -4}, {-10, 144, -15}, {0, 192, 0},
                   {250, 72, 188}, {1000000, 480, 5000000}};
    for (const auto& c : lengths)
        EXPECT_EQ(ScaleForDpi(c.pixels, c.dpi), c.scaled) << c.pixels << " at " << c.dpi;

    EXPECT_EQ(ResolveDpi(144, 96), 144u) << "the monitor's own first";
    EXPECT_EQ(ResolveDpi(0, 120), 120u) << "else the screen's";
    EXPECT_EQ(ResolveDpi(0, 0), 96u) << "else 96";
    EXPECT_FALSE(OsdUsesLargeArt(96));
    EXPECT_FALSE(OsdUsesLargeArt(72));
    EXPECT_TRUE(OsdUsesLargeArt(120));
    EXPECT_TRUE(OsdUsesLargeArt(192));
}

TEST(DisplayScale, AGestureNeedsTheSameHandMovementAtTwiceTheScale) {
    // Along an axis, the smallest move that takes a sample (and so counts
    // towards an arrow), and the smallest that adds a trail point.
    const struct {
        UINT dpi;
        LONG sample, trail;
    } cases[] = {{96, 6, 4}, {192, 10, 6}};
    for (const auto& c : cases) {
        for (LONG step = 1; step <= 12; ++step) {
            GestureState state = {};
            StartGesture(state, POINT{100, 100}, 1000, c.dpi);
            UINT result = TrackMove(state, POINT{100 + step, 100}, 1001, TRUE);
            EXPECT_EQ((result & TRACK_SAMPLED) != 0, step >= c.sample) << c.dpi << " dpi, " << step;
            EXPECT_EQ((result & TRACK_TRAIL_POINT) != 0, step >= c.trail) << c.dpi << " dpi, " << step;
        }
    }
    // Nine steps of 10 px make an arrow at 200 %; nine of 6 px, an arrow at
    // 100 %, cover too little ground there.
    GestureState state = {};
    StartGesture(state, POINT{0, 0}, 1000, 192);
    for (int i = 1; i <= 9; ++i) TrackMove(state, POINT{10 * i, 0}, 1000 + i, FALSE);
    EXPECT_STREQ(state.text, L"\x2192");
    StartGesture(state, POINT{0, 0}, 1000, 192);
    for (int i = 1; i <= 9; ++i) TrackMove(state, POINT{6 * i, 0}, 1000 + i, FALSE);
    EXPECT_STREQ(state.text, L"") << "6 px steps are too short for a sample at 200 %";
}

// --- desks ---------------------------------------------------------------------

MonitorGeometry Monitor(RECT monitor, RECT work, UINT dpi, BOOL primary = FALSE) {
    MonitorGeometry m = {monitor, work, dpi, primary};
    return m;
}

// A 1280 x 800 primary monitor with a 30 px taskbar at its foot.
const MonitorGeometry PRIMARY = Monitor({0, 0, 1280, 800}, {0, 0, 1280, 770}, 96, TRUE);
// Left of it and higher: a 4K monitor at 200 %, its taskbar at its foot.
const MonitorGeometry LEFT_4K =
    Monitor({-3840, -1400, 0, 760}, {-3840, -1400, 0, 700}, 192);
// Above the primary: a 1920 x 1080 monitor at 150 % with no taskbar.
const MonitorGeometry ABOVE = Monitor({-300, -1080, 1620, 0}, {-300, -1080, 1620, 0}, 144);
// A primary 4K laptop screen at 200 %.
const MonitorGeometry PRIMARY_4K =
    Monitor({0, 0, 3840, 2160}, {0, 0, 3840, 2080}, 192, TRUE);

// SM_CYMAXIMIZED on each primary: the work area and 8 px of frame (16 at
// 200 %).
const INT MAXIMISED = 778;
const INT MAXIMISED_4K = 2096;

struct Desk {
    const char* name;
    MonitorGeometry monitors[3];
    INT count;
    INT maximised;
};

const Desk ONE = {"one monitor", {PRIMARY}, 1, MAXIMISED};
const Desk THREE = {"primary, 4K left, one above", {PRIMARY, LEFT_4K, ABOVE}, 3, MAXIMISED};
const Desk LAPTOP = {"4K laptop and a 96-dpi monitor left", {PRIMARY_4K,
                     Monitor({-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}, 96)}, 2, MAXIMISED_4K};

TEST(IndicatorPlacement, OnTheMonitorUnderThePointerAtItsScale) {
    const struct {
        const Desk* desk;
        POINT pointer;
        RECT window;
        UINT dpi;
    } cases[] = {
        // One monitor: where it has always been, ((1280 - 250) / 2,
        // (778 - 250) / 2), wherever the pointer is.
        {&ONE, {640, 400}, {515, 264, 765, 514}, 96},
        {&ONE, {-50, 2000}, {515, 264, 765, 514}, 96},
        // Three monitors: the primary as alone.
        {&THREE, {10, 10}, {515, 264, 765, 514}, 96},
        // The 4K monitor: 500 px, across its 3840 and down its work area
        // (2100) and a frame of 16 px: (3840 - 500) / 2, (2116 - 500) / 2.
        {&THREE, {-1, 0}, {-3840 + 1670, -1400 + 808, -3840 + 2170, -1400 + 1308}, 192},
        {&THREE, {-3840, -1400}, {-2170, -592, -1670, -92}, 192},
        // Above: 375 px, (1920 - 375) / 2, (1080 + 12 - 375) / 2.
        {&THREE, {700, -1}, {-300 + 772, -1080 + 358, -300 + 1147, -1080 + 733}, 144},
        // In the gap right of the upper monitor, above the primary: the
        // nearest is the upper one.
        {&THREE, {1700, -5}, {472, -722, 847, -347}, 144},
        // Below everything, left: the 4K monitor is nearest.
        {&THREE, {-2000, 900}, {-2170, -592, -1670, -92}, 192},
        // A 200 % primary: 500 px, down 2080 and 16 px of frame.
        {&LAPTOP, {1920, 1080}, {1670, 798, 2170, 1298}, 192},
        // Its 96-dpi neighbour: 250 px, and the frame at 96 dpi (8 px).
        {&LAPTOP, {-640, 500}, {-1280 + 515, 391, -1280 + 765, 641}, 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.desk->name << ", pointer " << c.pointer.x << ","
                                        << c.pointer.y);
        IndicatorPlace place = PlaceIndicator(c.desk->monitors, c.desk->count, c.pointer,
                                              c.desk->maximised);
        EXPECT_EQ(place.dpi, c.dpi);
        EXPECT_EQ(place.window.left, c.window.left);
        EXPECT_EQ(place.window.top, c.window.top);
        EXPECT_EQ(place.window.right, c.window.right);
        EXPECT_EQ(place.window.bottom, c.window.bottom);
    }
    // With one monitor the place is the one-screen formula's.
    POINT origin = IndicatorOrigin(1280, MAXIMISED, 250, 250);
    EXPECT_EQ(PlaceIndicator(ONE.monitors, 1, POINT{0, 0}, MAXIMISED).window.left, origin.x);
    EXPECT_EQ(PlaceIndicator(ONE.monitors, 1, POINT{0, 0}, MAXIMISED).window.top, origin.y);
}

TEST(OverlayGeometry, SpansEveryMonitorAndDrawsEachPointWhereThePointerWas) {
    const struct {
        const Desk* desk;
        RECT rect;
        POINT screen, client;
    } cases[] = {
        {&ONE, {0, 0, 1280, 800}, {300, 200}, {300, 200}},
        {&THREE, {-3840, -1400, 1620, 800}, {300, 200}, {4140, 1600}},
        {&THREE, {-3840, -1400, 1620, 800}, {-3840, -1400}, {0, 0}},
        {&THREE, {-3840, -1400, 1620, 800}, {-1, -1}, {3839, 1399}},
        {&THREE, {-3840, -1400, 1620, 800}, {1619, 799}, {5459, 2199}},
        {&LAPTOP, {-1280, 0, 3840, 2160}, {-640, 500}, {640, 500}},
    };
    const RECT noVirtualScreen = {0, 0, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desk->name);
        RECT virtualScreen = VirtualScreenOf(c.desk->monitors, c.desk->count);
        EXPECT_TRUE(EqualRect(&virtualScreen, &c.rect));
        // The system's virtual screen when it gives one, else the monitors'.
        RECT overlay = OverlayRect(noVirtualScreen, c.desk->monitors, c.desk->count);
        EXPECT_TRUE(EqualRect(&overlay, &c.rect));
        overlay = OverlayRect(c.rect, c.desk->monitors, 1);
        EXPECT_TRUE(EqualRect(&overlay, &c.rect));
        POINT client = ToWindowPoint(c.screen, overlay);
        EXPECT_EQ(client.x, c.client.x);
        EXPECT_EQ(client.y, c.client.y);
    }
    EXPECT_EQ(MonitorAt(NULL, 0, POINT{0, 0}), -1);
}

// --- the fade plan -------------------------------------------------------------

TEST(FadePlan, ComposesOnlyWhenThePictureChanges) {
    const struct {
        const char* what;
        INT volume;
        UINT dpi;
        BYTE alpha;
        UINT plan;
    } frames[] = {
        {"first frame", 37, 96, 40, OSD_FRAME_COMPOSE},
        {"fade-in", 37, 96, 48, OSD_FRAME_FADE},
        {"fade-in", 37, 96, 57, OSD_FRAME_FADE},
        {"a reading that shows the same bar", 36, 96, 69, OSD_FRAME_FADE},
        {"one segment more", 40, 96, 82, OSD_FRAME_COMPOSE},
        {"repaint with nothing new", 40, 96, 82, OSD_FRAME_NONE},
        {"muted: the panel without waves", 0, 96, 99, OSD_FRAME_COMPOSE},
        {"moved to a 200 % monitor", 0, 192, 99, OSD_FRAME_COMPOSE},
        {"held", 0, 192, 247, OSD_FRAME_FADE},
        {"fade-out", 0, 192, 224, OSD_FRAME_FADE},
        {"sound back", 1, 192, 204, OSD_FRAME_COMPOSE},
        {"fade-out", 1, 192, 185, OSD_FRAME_FADE},
    };
    OsdShown shown = {};
    for (const auto& f : frames) {
        EXPECT_EQ(PlanOsdFrame(shown, f.volume, f.dpi, f.alpha), f.plan) << f.what;
        EXPECT_EQ(shown.alpha, f.alpha);
        EXPECT_EQ(shown.dpi, f.dpi);
    }
}

TEST(FadePlan, AWholeIndicatorComposesOnceAndFadesTheRest) {
    // The schedule of a still volume from opacity 40: every repaint the
    // fade asks for, planned; one picture, the rest alpha steps.
    OsdFade fade = {40.0f, 0, 0, 0};
    BeginOsdFade(fade, 60, 0);
    OsdShown shown = {};
    int composed = PlanOsdFrame(shown, 60, 96, OsdAlpha(fade.opacity)) == OSD_FRAME_COMPOSE;
    int faded = 0, ticks = 0;
    for (DWORD now = 40;; now += 40) {
        ++ticks;
        UINT action = OsdFadeTick(fade, now, 60);
        if (action & OSD_CLOSE) break;
        if (!(action & OSD_REPAINT)) continue;
        UINT plan = PlanOsdFrame(shown, 60, 96, OsdAlpha(fade.opacity));
        composed += plan == OSD_FRAME_COMPOSE;
        faded += plan == OSD_FRAME_FADE;
    }
    EXPECT_EQ(composed, 1);
    EXPECT_EQ(faded, 10 + 33);  // ten fade-in steps, 33 fade-out steps
    EXPECT_GT(ticks, 80);
}

// --- the queries and their seam ----------------------------------------------------

UINT NoMonitorDpi(HMONITOR) { return 0; }
UINT MonitorDpi144(HMONITOR) { return 144; }
UINT ScreenDpi120() { return 120; }
UINT NoScreenDpi() { return 0; }
INT NoMonitors(MonitorGeometry*, INT) { return 0; }

class DisplaySeam : public ::testing::Test {
protected:
    void SetUp() override { saved = displayPlatform; }
    void TearDown() override { displayPlatform = saved; }
    DisplayPlatform saved;
};

TEST_F(DisplaySeam, DpiComesFromTheMonitorElseTheScreenElse96) {
    const POINT anywhere = {10, 10};
    displayPlatform.monitorDpi = MonitorDpi144;
    displayPlatform.screenDpi = ScreenDpi120;
    EXPECT_EQ(DpiAtPoint(anywhere), 144u);
    EXPECT_EQ(DpiOfWindow(GetDesktopWindow()), 144u);
    displayPlatform.monitorDpi = NoMonitorDpi;
    EXPECT_EQ(DpiAtPoint(anywhere), 120u);
    EXPECT_EQ(DpiOfWindow(GetDesktopWindow()), 120u);
    displayPlatform.screenDpi = NoScreenDpi;
    EXPECT_EQ(DpiAtPoint(anywhere), 96u);
}

TEST_F(DisplaySeam, WithNoMonitorListedThePrimaryScreenStandsIn) {
    displayPlatform.monitors = NoMonitors;
    displayPlatform.screenDpi = ScreenDpi120;
    MonitorGeometry list[MONITOR_LIST_CAPACITY];
    ASSERT_EQ(ListMonitors(list, MONITOR_LIST_CAPACITY), 1);
    EXPECT_EQ(list[0].monitor.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(list[0].monitor.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(list[0].primary);
    EXPECT_EQ(list[0].dpi, 120u);
}

TEST(DisplayQueries, TheSystemsMonitorsMakeUpItsVirtualScreen) {
    MonitorGeometry list[MONITOR_LIST_CAPACITY];
    INT count = ListMonitors(list, MONITOR_LIST_CAPACITY);
    ASSERT_GE(count, 1);
    RECT bounds = VirtualScreenOf(list, count);
    RECT system = displayPlatform.virtualScreen();
    EXPECT_TRUE(EqualRect(&bounds, &system));
    INT primaries = 0;
    for (INT i = 0; i < count; ++i) {
        primaries += list[i].primary ? 1 : 0;
        EXPECT_GE(list[i].dpi, 72u);
    }
    EXPECT_EQ(primaries, 1);
    HDC screen = GetDC(NULL);
    UINT logPixels = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(NULL, screen);
    EXPECT_EQ(displayPlatform.screenDpi(), logPixels) << "kept from the start";
}

}  // namespace
