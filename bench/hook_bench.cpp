// The mouse hook's own work per event kind, against one CallNextHookEx of
// the same round.  The hook hands events on through its platform seam, here
// a do-nothing next hook, so the figures are the hook's work alone; under
// Wine a real CallNextHookEx is a round trip to the server that would
// drown them.  Each round measures its own CallNextHookEx first and takes
// the share from it, so the minimum share and the median share come from
// the same list of rounds.  Prints minimum and median; asserts nothing.
//   hookbench [quick]   quick: fewer rounds and calls, to check it runs
#include <windows.h>

#include <algorithm>
#include <stdio.h>
#include <string.h>
#include <vector>

#include "config/exclusion.h"
#include "config/settings.h"
#include "gesture/gesture_tracker.h"
#include "gesture/trail_overlay.h"
#include "input/hook_platform.h"
#include "input/mouse_hook.h"
#include "platform/thread_start.h"

static LRESULT WINAPI NoNextHook(HHOOK, int, WPARAM, LPARAM) { return 0; }

static DWORD fakeTick;
static DWORD WINAPI Tick() { return fakeTick; }
static SHORT heldKey;
static SHORT WINAPI KeyState(int key) { return key == heldKey ? static_cast<SHORT>(0x8000) : 0; }

static int rounds = 9;
static int scale = 1;  // divides the number of calls per round

struct Figures {
    double minimum, median;
};

// The hook's work per call in nanoseconds, and as a percentage of one
// CallNextHookEx measured in the same round.
struct Row {
    Figures ns, share;
};

static Figures Summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2]};
}

static double Now() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return counter.QuadPart * 1e9 / frequency.QuadPart;
}

static MSLLHOOKSTRUCT event;

// Nanoseconds of one real CallNextHookEx, over a few thousand calls.
static double NextHookNs() {
    const int calls = 4000 / scale;
    double start = Now();
    for (int i = 0; i < calls; ++i) {
        event.pt.x = 400 + (i & 15);
        CallNextHookEx(NULL, HC_ACTION, WM_MOUSEMOVE, reinterpret_cast<LPARAM>(&event));
    }
    return (Now() - start) / calls;
}

static void AddRound(std::vector<double>& ns, std::vector<double>& share, double perCall,
                     double next) {
    ns.push_back(perCall);
    share.push_back(100.0 * perCall / next);
}

// `call(i)` over `calls` calls in each round, against that round's
// CallNextHookEx.
template <typename Call>
static Row Measure(int calls, Call call) {
    calls /= scale;
    std::vector<double> ns, share;
    for (int round = 0; round < rounds; ++round) {
        double next = NextHookNs();
        double start = Now();
        for (int i = 0; i < calls; ++i) call(i);
        AddRound(ns, share, (Now() - start) / calls, next);
    }
    return {Summarise(ns), Summarise(share)};
}

static LRESULT Hook(UINT message, POINT point) {
    event.pt = point;
    return MouseHookProc(HC_ACTION, message, reinterpret_cast<LPARAM>(&event));
}

static void Print(const char* name, Row row, const char* goal) {
    printf("%-36s %9.1f %9.1f %8.2f%% %8.2f%%   %s\n", name, row.ns.minimum, row.ns.median,
           row.share.minimum, row.share.median, goal);
}

// A long gesture: moves around a large circle-like square path, every
// move far enough for a sample, all within the time budget.
static POINT PathPoint(int i) {
    int side = (i / 40) % 4, step = i % 40;
    switch (side) {
    case 0: return {200 + 10 * step, 200};
    case 1: return {600, 200 + 10 * step};
    case 2: return {600 - 10 * step, 600};
    default: return {200, 600 - 10 * step};
    }
}

// Waits up to a second for the overlay that a trail gesture opens.
static void WaitForOverlay() {
    for (int i = 0; i < 100 && TrailOverlayWindow() == NULL; ++i) Sleep(10);
}

// With the trail on, a real overlay is open on its own thread while the
// moves come, as in use.
static Row GestureMoves(BOOL trail) {
    settings.gestureTrail = static_cast<BYTE>(trail);
    std::vector<double> ns, share;
    for (int round = 0; round < rounds; ++round) {
        double next = NextHookNs();
        fakeTick += 10000;
        BeginGesture(POINT{200, 200}, fakeTick);
        if (trail) WaitForOverlay();
        EmptyTrailPoints();
        const int calls = 2000 / scale;  // within the trail's capacity
        double start = Now();
        for (int i = 0; i < calls; ++i) Hook(WM_MOUSEMOVE, PathPoint(i));
        AddRound(ns, share, (Now() - start) / calls, next);
        EndGesture(fakeTick);
    }
    settings.gestureTrail = 0;
    return {Summarise(ns), Summarise(share)};
}

int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "quick") == 0) {
        rounds = 3;
        scale = 20;
    }
    LoadSettingsFrom(NULL, settings);
    StartThreadStarter();  // as the program does before it installs its hook
    settings.wheelPassthrough = 0;  // posting a message is the platform's cost
    hookPlatform.tickCount = Tick;
    hookPlatform.asyncKeyState = KeyState;
    hookPlatform.keyState = KeyState;
    hookPlatform.callNextHook = NoNextHook;
    // As in a normal run without the debug console: nothing to print to.
    SetStdHandle(STD_OUTPUT_HANDLE, NULL);
    setvbuf(stdout, NULL, _IOFBF, 1 << 16);

    printf("What: the hook's own work for one mouse event, in nanoseconds and as a share of\n"
           "one CallNextHookEx measured in the same round (the call every hook must make\n"
           "anyway); minimum and median of %d rounds.  Lower is better.\n\n", rounds);
    printf("%-36s %9s %9s %9s %9s   %s\n", "event", "min ns", "median ns", "min %", "median %",
           "goal (share)");
    Print("move, no gesture", Measure(200000, [](int i) {
              fakeTick += 3;
              Hook(WM_MOUSEMOVE, POINT{400 + (i & 15), 300});
          }), "at most 1 %");
    settings.fixClick = settings.fixRelease = settings.fixScroll = 1;
    settings.deviceLeft = settings.deviceRight = 1;
    Print("left down, filters on", Measure(200000, [](int) {
              fakeTick += 150;
              Hook(WM_LBUTTONDOWN, POINT{400, 300});
          }), "none set");
    Print("left up, filters on", Measure(200000, [](int) {
              fakeTick += 150;
              Hook(WM_LBUTTONUP, POINT{400, 300});
          }), "none set");
    Print("wheel, filter on, no passthrough", Measure(200000, [](int i) {
              fakeTick += 150;
              event.mouseData = (i & 1) ? 0x00780000u : 0xFF880000u;
              Hook(WM_MOUSEWHEEL, POINT{400, 300});
          }), "none set");
    event.mouseData = 0;
    settings.deviceLeft = settings.deviceRight = 0;

    // Gesture moves: the hotkey is held as the queue sees it.
    heldKey = VK_MENU;
    Print("move in a long gesture, trail off", GestureMoves(FALSE), "at most 5 %");
    Print("move in a long gesture, trail on", GestureMoves(TRUE), "at most 5 %");

    // The gesture press over a window of this program, whose name no entry
    // holds, so every entry is compared.  Ctrl as the hotkey: no mask key is
    // injected, so the figure is the press's own work.
    settings.gestureHotkey = VK_CONTROL;
    heldKey = VK_CONTROL;
    HWND window = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"bench", WS_POPUP | WS_VISIBLE, 300,
                                  250, 200, 100, NULL, NULL, GetModuleHandleW(NULL), NULL);
    MSG msg;
    for (int i = 0; i < 20; ++i) {
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(10);
    }
    Row one = {{0, 0}, {0, 0}};
    for (int entries : {1, 10, 50}) {
        WCHAR list[EXCLUSION_CAPACITY];
        INT length = 0;
        for (int e = 0; e < entries; ++e)
            length += swprintf(list + length, EXCLUSION_CAPACITY - length, L"program%02d.exe", e) + 1;
        ReplaceExclusionList(list, length);
        Row press = Measure(2000, [](int) {
            fakeTick += 10000;
            Hook(WM_RBUTTONDOWN, POINT{400, 300});
        });
        char name[64];
        snprintf(name, sizeof name, "gesture press, %d exclusion entr%s", entries,
                 entries == 1 ? "y" : "ies");
        Print(name, press, "none set");
        if (entries == 1) one = press;
        else
            printf("%-36s %8.2fx %8.2fx   %s\n", "  its time against 1 entry",
                   press.ns.minimum / one.ns.minimum, press.ns.median / one.ns.median,
                   entries == 50 ? "goal: at most 1.5x" : "");
    }
    DestroyWindow(window);
    return 0;
}
