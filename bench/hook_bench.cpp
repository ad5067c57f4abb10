// The mouse hook's own work per event kind, against one CallNextHookEx of
// the same run.  The hook hands events on through its platform seam, here a
// do-nothing next hook, so the figures are the hook's work alone; under
// Wine a real CallNextHookEx is a round trip to the server that would
// drown them.  Prints minimum and median over several rounds; asserts
// nothing.
#include <windows.h>

#include <algorithm>
#include <stdio.h>
#include <vector>

#include "config/exclusion.h"
#include "config/settings.h"
#include "gesture/gesture_tracker.h"
#include "input/hook_platform.h"
#include "input/mouse_hook.h"

static LRESULT WINAPI NoNextHook(HHOOK, int, WPARAM, LPARAM) { return 0; }

static DWORD fakeTick;
static DWORD WINAPI Tick() { return fakeTick; }
static SHORT heldKey;
static SHORT WINAPI KeyState(int key) { return key == heldKey ? static_cast<SHORT>(0x8000) : 0; }

static const int ROUNDS = 9;

struct Figures {
    double minimum, median;
};

static Figures Summarise(std::vector<double> rounds) {
    std::sort(rounds.begin(), rounds.end());
    return {rounds.front(), rounds[rounds.size() / 2]};
}

static double Now() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return counter.QuadPart * 1e9 / frequency.QuadPart;
}

// Nanoseconds per call of `call(i)` over `calls` calls, for each round.
template <typename Call>
static Figures Measure(int calls, Call call) {
    std::vector<double> rounds;
    for (int round = 0; round < ROUNDS; ++round) {
        double start = Now();
        for (int i = 0; i < calls; ++i) call(i);
        rounds.push_back((Now() - start) / calls);
    }
    return Summarise(rounds);
}

static MSLLHOOKSTRUCT event;

static LRESULT Hook(UINT message, POINT point) {
    event.pt = point;
    return MouseHookProc(HC_ACTION, message, reinterpret_cast<LPARAM>(&event));
}

static void Print(const char* name, Figures f, Figures next) {
    printf("%-40s %10.1f %10.1f %9.2f%% %9.2f%%\n", name, f.minimum, f.median,
           100.0 * f.minimum / next.minimum, 100.0 * f.median / next.median);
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
    for (int i = 0; i < 100 && gestureState.overlayWindow == NULL; ++i) Sleep(10);
}

// With the trail on, a real overlay is open on its own thread while the
// moves come, as in use.
static Figures GestureMoves(BOOL trail) {
    settings.gestureTrail = static_cast<BYTE>(trail);
    std::vector<double> rounds;
    for (int round = 0; round < ROUNDS; ++round) {
        fakeTick += 10000;
        BeginGesture(POINT{200, 200}, fakeTick);
        if (trail) WaitForOverlay();
        EmptyTrailPoints();
        const int calls = 2000;  // within the trail's capacity
        double start = Now();
        for (int i = 0; i < calls; ++i) Hook(WM_MOUSEMOVE, PathPoint(i));
        rounds.push_back((Now() - start) / calls);
        EndGesture(fakeTick);
    }
    settings.gestureTrail = 0;
    return Summarise(rounds);
}

int main() {
    LoadSettingsFrom(NULL, settings);
    settings.wheelPassthrough = 0;  // posting a message is the platform's cost
    hookPlatform.tickCount = Tick;
    hookPlatform.asyncKeyState = KeyState;
    hookPlatform.keyState = KeyState;
    hookPlatform.callNextHook = NoNextHook;
    // As in a normal run without the debug console: nothing to print to.
    SetStdHandle(STD_OUTPUT_HANDLE, NULL);
    setvbuf(stdout, NULL, _IOFBF, 1 << 16);

    Figures next = Measure(20000, [](int i) {
        event.pt.x = 400 + (i & 15);
        CallNextHookEx(NULL, HC_ACTION, WM_MOUSEMOVE, reinterpret_cast<LPARAM>(&event));
    });
    printf("one CallNextHookEx: min %.1f ns, median %.1f ns (%d rounds)\n\n", next.minimum,
           next.median, ROUNDS);
    printf("%-40s %10s %10s %10s %10s\n", "hook's own work per event", "min ns", "median ns",
           "min %", "median %");

    Print("move, no gesture", Measure(200000, [](int i) {
              fakeTick += 3;
              Hook(WM_MOUSEMOVE, POINT{400 + (i & 15), 300});
          }), next);
    settings.fixClick = settings.fixRelease = settings.fixScroll = 1;
    settings.deviceLeft = settings.deviceRight = 1;
    Print("left down, filters on", Measure(200000, [](int) {
              fakeTick += 150;
              Hook(WM_LBUTTONDOWN, POINT{400, 300});
          }), next);
    Print("left up, filters on", Measure(200000, [](int) {
              fakeTick += 150;
              Hook(WM_LBUTTONUP, POINT{400, 300});
          }), next);
    Print("wheel, filter on, no passthrough", Measure(200000, [](int i) {
              fakeTick += 150;
              event.mouseData = (i & 1) ? 0x00780000u : 0xFF880000u;
              Hook(WM_MOUSEWHEEL, POINT{400, 300});
          }), next);
    event.mouseData = 0;
    settings.deviceLeft = settings.deviceRight = 0;

    // Gesture moves: the hotkey is held as the queue sees it.
    heldKey = VK_MENU;
    Print("move in a long gesture, trail off", GestureMoves(FALSE), next);
    Print("move in a long gesture, trail on", GestureMoves(TRUE), next);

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
    Figures one = {0, 0};
    for (int entries : {1, 10, 50}) {
        WCHAR list[EXCLUSION_CAPACITY];
        INT length = 0;
        for (int e = 0; e < entries; ++e)
            length += swprintf(list + length, EXCLUSION_CAPACITY - length, L"program%02d.exe", e) + 1;
        ReplaceExclusionList(list, length);
        Figures press = Measure(2000, [](int) {
            fakeTick += 10000;
            Hook(WM_RBUTTONDOWN, POINT{400, 300});
        });
        char name[64];
        snprintf(name, sizeof name, "gesture press, %d exclusion entr%s", entries,
                 entries == 1 ? "y" : "ies");
        Print(name, press, next);
        if (entries == 1) one = press;
        else
            printf("%-40s %10.2fx %9.2fx\n", "  against 1 entry", press.minimum / one.minimum,
                   press.median / one.median);
    }
    DestroyWindow(window);
    return 0;
}
