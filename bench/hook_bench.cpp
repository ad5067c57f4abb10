// The mouse hook's own work per event kind, against one CallNextHookEx of
// the same round.  The hook hands events on through its platform seam, here
// a do-nothing next hook, so the figures are the hook's work alone; under
// Wine a real CallNextHookEx is a round trip to the server that would
// drown them.  Each round measures its own CallNextHookEx first and takes
// the share from it, so the minimum share and the median share come from
// the same list of rounds.  Each round also times every event of a second
// pass alone, for the worst single event.  Prints minimum, median and
// worst, then one line per goal saying whether the median met it.
//   hookbench [quick]   quick: fewer rounds and calls, to check it runs
//   hookbench target N X Y   (started by the bench itself) a program with
//                            one small topmost window at X,Y, titled after
//                            N, over which the gesture press is measured
#include <windows.h>

#include <algorithm>
#include <stdio.h>
#include <stdlib.h>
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
// CallNextHookEx measured in the same round; and the slowest single event,
// in nanoseconds and against the CallNextHookEx of its own round.
struct Row {
    Figures ns, share;
    double worstNs, worstShare;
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

static double ClockStepNs() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1e9 / frequency.QuadPart;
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

// Collects the rounds of one event kind.
struct Rounds {
    std::vector<double> ns, share;
    double worstNs = 0, worstShare = 0;

    void Add(double perCall, double next) {
        ns.push_back(perCall);
        share.push_back(100.0 * perCall / next);
    }
    void Worst(double single, double next) {
        if (single <= worstNs) return;
        worstNs = single;
        worstShare = 100.0 * single / next;
    }
    Row Result() const { return {Summarise(ns), Summarise(share), worstNs, worstShare}; }
};

// The calls timed as one batch, for the typical cost of a call.
template <typename Call>
static double TimeBatch(int calls, Call call) {
    double start = Now();
    for (int i = 0; i < calls; ++i) call(i);
    return (Now() - start) / calls;
}

// The same calls each timed alone: the slowest of them.
template <typename Call>
static double TimeWorst(int calls, Call call) {
    double worst = 0;
    for (int i = 0; i < calls; ++i) {
        double start = Now();
        call(i);
        worst = std::max(worst, Now() - start);
    }
    return worst;
}

// `call(i)` over `calls` calls in each round, against that round's
// CallNextHookEx.
template <typename Call>
static Row Measure(int calls, Call call) {
    calls /= scale;
    Rounds all;
    for (int round = 0; round < rounds; ++round) {
        double next = NextHookNs();
        all.Add(TimeBatch(calls, call), next);
        all.Worst(TimeWorst(calls, call), next);
    }
    return all.Result();
}

static LRESULT Hook(UINT message, POINT point) {
    event.pt = point;
    return MouseHookProc(HC_ACTION, message, reinterpret_cast<LPARAM>(&event));
}

static void Print(const char* name, Row row, const char* goal) {
    printf("%-34s %8.1f %9.1f %8.0f %8.3f%% %8.3f%% %9.1f%%   %s\n", name, row.ns.minimum,
           row.ns.median, row.worstNs, row.share.minimum, row.share.median, row.worstShare, goal);
}

// One line per goal, after the table: the median compared with its bound.
struct Verdict {
    char line[160];
};
static std::vector<Verdict> verdicts;

static void Judge(const char* name, double figure, double bound, const char* unit,
                  const char* boundNote) {
    Verdict v;
    snprintf(v.line, sizeof v.line, "%s: median %.3f%s of at most %.2f%s%s: goal %s", name, figure,
             unit, bound, unit, boundNote, figure <= bound ? "met" : "missed");
    verdicts.push_back(v);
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

// One gesture of `calls` moves, begun afresh so that every move is part of
// a gesture within its budget and the trail's capacity.
template <typename Timer>
static double OneGesture(BOOL trail, int calls, Timer timer) {
    fakeTick += 10000;
    BeginGesture(POINT{200, 200}, fakeTick);
    if (trail) WaitForOverlay();
    EmptyTrailPoints();
    double figure = timer(calls, [](int i) { Hook(WM_MOUSEMOVE, PathPoint(i)); });
    EndGesture(fakeTick);
    return figure;
}

// With the trail on, a real overlay is open on its own thread while the
// moves come, as in use.
static Row GestureMoves(BOOL trail) {
    settings.gestureTrail = static_cast<BYTE>(trail);
    Rounds all;
    const int calls = 2000 / scale;  // within the trail's capacity
    for (int round = 0; round < rounds; ++round) {
        double next = NextHookNs();
        all.Add(OneGesture(trail, calls, [](int n, auto call) { return TimeBatch(n, call); }), next);
        all.Worst(OneGesture(trail, calls, [](int n, auto call) { return TimeWorst(n, call); }),
                  next);
    }
    settings.gestureTrail = 0;
    return all.Result();
}

// --- programs to press over ------------------------------------------------------

// The gesture press looks up the program under the point.  To see the first
// press over a program (cold) apart from later presses over the same one
// (warm), each round presses over a program of its own: this executable
// started again with one small topmost window.

static const WCHAR targetClass[] = L"PwHookBenchTarget";

static LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER: DestroyWindow(window); return 0;  // left behind: gone on its own
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

static void TargetTitle(int n, WCHAR (&title)[32]) { swprintf(title, 32, L"hookbench target %d", n); }

static int RunTarget(int n, int x, int y) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TargetProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = targetClass;
    RegisterClassW(&wc);
    WCHAR title[32];
    TargetTitle(n, title);
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, targetClass, title,
                                  WS_POPUP | WS_VISIBLE, x, y, 40, 40, NULL, NULL, wc.hInstance,
                                  NULL);
    if (window == NULL) return 1;
    SetTimer(window, 1, 120000, NULL);
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}

struct Target {
    PROCESS_INFORMATION process;
    HWND window;
    POINT point;
};

// Starts `count` targets side by side and waits until each one's window is
// what lies under its point.  FALSE when one did not come.
static bool StartTargets(std::vector<Target>& targets, int count) {
    WCHAR exe[MAX_PATH];
    GetModuleFileNameW(NULL, exe, MAX_PATH);
    targets.assign(count, Target());
    for (int n = 0; n < count; ++n) {
        Target& t = targets[n];
        int x = 40 + 60 * (n % 16), y = 440 + 60 * (n / 16);
        t.point = POINT{x + 20, y + 20};
        WCHAR line[MAX_PATH + 64];
        swprintf(line, MAX_PATH + 64, L"\"%ls\" target %d %d %d", exe, n, x, y);
        STARTUPINFOW start = {};
        start.cb = sizeof start;
        if (!CreateProcessW(exe, line, NULL, NULL, FALSE, 0, NULL, NULL, &start, &t.process))
            return false;
    }
    for (int n = 0; n < count; ++n) {
        Target& t = targets[n];
        WCHAR title[32];
        TargetTitle(n, title);
        for (int wait = 0; wait < 300; ++wait) {
            t.window = FindWindowW(targetClass, title);
            if (t.window != NULL && WindowFromPoint(t.point) == t.window) break;
            Sleep(100);
        }
        if (t.window == NULL || WindowFromPoint(t.point) != t.window) return false;
    }
    return true;
}

static void CloseTargets(std::vector<Target>& targets) {
    for (Target& t : targets) {
        if (t.window != NULL) PostMessageW(t.window, WM_CLOSE, 0, 0);
        if (t.process.hProcess == NULL) continue;
        if (WaitForSingleObject(t.process.hProcess, 5000) != WAIT_OBJECT_0)
            TerminateProcess(t.process.hProcess, 1);
        CloseHandle(t.process.hProcess);
        CloseHandle(t.process.hThread);
    }
    targets.clear();
}

static POINT pressPoint;  // where the presses of the current round land

// Presses over `rounds` targets from `first` on, with `entries` exclusion
// entries, none of which names them, so every entry is compared.  Each
// round: one press over a program not pressed over before (cold), then
// many over the same program (warm).  `prime`, when given, takes one press
// first, so that nothing the hook does once per run lands in a cold figure.
static void Presses(int entries, const Target* first, const Target* prime, Row& cold, Row& warm) {
    WCHAR list[EXCLUSION_CAPACITY];
    INT length = 0;
    for (int e = 0; e < entries; ++e)
        length += swprintf(list + length, EXCLUSION_CAPACITY - length, L"program%02d.exe", e) + 1;
    ReplaceExclusionList(list, length);
    if (prime != NULL) {
        fakeTick += 10000;
        Hook(WM_RBUTTONDOWN, prime->point);
    }

    Rounds once, again;
    for (int round = 0; round < rounds; ++round) {
        pressPoint = first[round].point;
        double next = NextHookNs();
        fakeTick += 10000;
        double start = Now();
        Hook(WM_RBUTTONDOWN, pressPoint);
        double single = Now() - start;
        once.Add(single, next);
        once.Worst(single, next);
        auto press = [](int) {
            fakeTick += 10000;
            Hook(WM_RBUTTONDOWN, pressPoint);
        };
        const int calls = 2000 / scale;
        again.Add(TimeBatch(calls, press), next);
        again.Worst(TimeWorst(calls, press), next);
    }
    cold = once.Result();
    warm = again.Result();
}

int main(int argc, char** argv) {
    if (argc > 4 && strcmp(argv[1], "target") == 0)
        return RunTarget(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]));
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
    // The programs to press over, started first so that their start-up is
    // over before anything is measured: one set for each exclusion list,
    // and one more program for the very first press.
    const int entryCounts[] = {1, 10, 50};
    std::vector<Target> targets;
    const bool targetsUp = StartTargets(targets, 1 + 3 * rounds);
    Sleep(2000);
    // As in a normal run without the debug console: nothing to print to.
    SetStdHandle(STD_OUTPUT_HANDLE, NULL);
    setvbuf(stdout, NULL, _IOFBF, 1 << 16);

    printf("What: the hook's own work for one mouse event, in nanoseconds and as a share of\n"
           "one CallNextHookEx measured in the same round (the call every hook must make\n"
           "anyway); minimum and median of %d rounds, and the worst single event of all\n"
           "rounds, each event of a second pass timed alone (the clock counts in steps of\n"
           "%.0f ns, and a worst case holds whatever else took the core meanwhile).  The\n"
           "gesture press: cold is the first press over a program's window, when the hook\n"
           "learns which program it is; warm, later presses over the same program.\n"
           "Goals are judged on the median share.  Lower is better.\n\n",
           rounds, ClockStepNs());
    printf("%-34s %8s %9s %8s %9s %9s %10s   %s\n", "event", "min ns", "median ns", "worst ns",
           "min %", "median %", "worst %", "goal (share)");
    Row row = Measure(200000, [](int i) {
        fakeTick += 3;
        Hook(WM_MOUSEMOVE, POINT{400 + (i & 15), 300});
    });
    Print("move, no gesture", row, "at most 1 %");
    Judge("move, no gesture", row.share.median, 1, " %", "");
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
    row = GestureMoves(FALSE);
    Print("move in a long gesture, trail off", row, "at most 5 %");
    Judge("move in a long gesture, trail off", row.share.median, 5, " %", "");
    row = GestureMoves(TRUE);
    Print("move in a long gesture, trail on", row, "at most 5 %");
    Judge("move in a long gesture, trail on", row.share.median, 5, " %", "");

    // Ctrl as the hotkey: no mask key is injected, so the figure is the
    // press's own work.
    settings.gestureHotkey = VK_CONTROL;
    heldKey = VK_CONTROL;
    Row warmOne = {}, coldOne = {};
    if (!targetsUp) printf("gesture press: not measured, the programs to press over did not open\n");
    for (int k = 0; k < 3 && targetsUp; ++k) {
        const int entries = entryCounts[k];
        Row cold, warm;
        Presses(entries, &targets[1 + k * rounds], k == 0 ? &targets[0] : NULL, cold, warm);
        char name[64];
        snprintf(name, sizeof name, "gesture press, %d entr%s, cold", entries,
                 entries == 1 ? "y" : "ies");
        Print(name, cold, "none set");
        snprintf(name, sizeof name, "gesture press, %d entr%s, warm", entries,
                 entries == 1 ? "y" : "ies");
        Print(name, warm, "about one (at most 150 %)");
        Judge(name, warm.share.median, 150, " %", " (about one CallNextHookEx)");
        if (entries == 1) {
            warmOne = warm;
            coldOne = cold;
            continue;
        }
        printf("  its time against 1 entry: warm %.2fx (min) %.2fx (median), cold %.2fx (median)%s\n",
               warm.ns.minimum / warmOne.ns.minimum, warm.ns.median / warmOne.ns.median,
               cold.ns.median / coldOne.ns.median, entries == 50 ? "   goal: warm at most 1.5x" : "");
        if (entries == 50)
            Judge("gesture press, 50 entries against 1, warm", warm.ns.median / warmOne.ns.median,
                  1.5, "x", "");
    }
    CloseTargets(targets);

    printf("\n");
    for (const Verdict& v : verdicts) printf("%s\n", v.line);
    return 0;
}
