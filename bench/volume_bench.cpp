// Figures of the volume feature; asserts nothing.
//   volumebench frame    cost of one indicator frame (compose, convert,
//                        present) against decoding the images for every
//                        frame; cost of one GetMasterVolume reading against
//                        an empty apartment entered and left
//   volumebench cycles   working set and GDI and USER object counts before,
//                        during and after 100 indicator cycles
//   volumebench fade     one fade step (the kept picture handed over with a
//                        new constant alpha) against one composed frame, at
//                        96 and at 192 dpi; and the parts of a fade step
//   volumebench show     the CPU share of one whole indicator, from its
//                        start to its close
// Times are microseconds, minimum and median over the rounds.  A third
// argument "quick" takes few rounds and 10 cycles, to check that it runs.
#include <windows.h>
#include <gdiplus.h>
#include <psapi.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "platform/window_ops.h"
#include "volume/master_volume.h"
#include "volume/volume_osd.h"
#include "volume/volume_platform.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

static double Now() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return counter.QuadPart * 1e6 / frequency.QuadPart;
}

struct Figures {
    double min, median;
};

// Microseconds per call of `work`, over `rounds` rounds of `calls` calls.
template <typename Work>
static Figures Measure(Work work, int rounds, int calls) {
    std::vector<double> perCall;
    for (int r = 0; r < rounds; ++r) {
        double start = Now();
        for (int i = 0; i < calls; ++i) work(i);
        perCall.push_back((Now() - start) / calls);
    }
    std::sort(perCall.begin(), perCall.end());
    return {perCall.front(), perCall[perCall.size() / 2]};
}

static int rounds = 9;
static int cycles = 100;

static void Print(const char* name, Figures f, const char* goal) {
    printf("%-44s min %9.1f us   median %9.1f us   %s\n", name, f.min, f.median, goal);
}

static HWND CreateIndicatorLikeWindow() {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"PwVolumeBench";
    RegisterClassExW(&wc);
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_LAYERED,
                                  wc.lpszClassName, L"", WS_POPUP, 515, 294, OSD_SIZE, OSD_SIZE, NULL,
                                  NULL, wc.hInstance, NULL);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
}

static int RunFrame() {
    VolumeOsdState& osd = volumeOsdState;
    osd.width = osd.height = OSD_SIZE;
    GdipCreateBitmapFromScan0(OSD_SIZE, OSD_SIZE, 0, PixelFormat32bppARGB, NULL, &osd.canvas);
    HWND window = CreateIndicatorLikeWindow();
    OsdImages images = {NULL, NULL, NULL};
    LoadOsdImages(images, FALSE);
    const OsdLayout layout = OsdLayoutForDpi(BASE_DPI);

    // Alternated rounds, so that drift in the platform's cost hits both.
    std::vector<double> ours, fresh;
    printf("What: one frame of the indicator (40 ms apart while it fades) and one reading of\n"
           "the master volume, each against a baseline of the same run.\n");
    for (int round = 0; round < rounds; ++round) {
        Figures a = Measure([&](int i) {
            ComposeVolumeFrame(osd.canvas, images, layout, 50 + (i & 1));
            PresentVolumeOsd(window, static_cast<BYTE>(100 + (i & 63)));
        }, 1, 50);
        Figures b = Measure([&](int i) {
            OsdImages each = {NULL, NULL, NULL};
            LoadOsdImages(each, FALSE);
            ComposeVolumeFrame(osd.canvas, each, layout, 50 + (i & 1));
            FreeOsdImages(each);
            PresentVolumeOsd(window, static_cast<BYTE>(100 + (i & 63)));
        }, 1, 50);
        ours.push_back(a.min);
        fresh.push_back(b.min);
    }
    std::sort(ours.begin(), ours.end());
    std::sort(fresh.begin(), fresh.end());
    Print("frame: compose + convert + present", {ours.front(), ours[ours.size() / 2]},
          "goal: far below the 40 ms between frames");
    Print("baseline: images decoded for every frame", {fresh.front(), fresh[fresh.size() / 2]},
          "(the frame should cost less)");
    FreeOsdImages(images);
    FreeOsdSurface(osd.surface);
    DestroyWindow(window);
    GdipDisposeImage(osd.canvas);
    osd.canvas = NULL;

    printf("GetMasterVolume answers %d\n", GetMasterVolume());
    Print("GetMasterVolume", Measure([](int) { GetMasterVolume(); }, rounds, 40),
          "goal: far below 40 ms");
    Print("baseline: CoInitialize + CoUninitialize", Measure([](int) {
              CoInitialize(NULL);
              CoUninitialize();
          }, rounds, 40), "");
    // Last: it leaves this thread in its apartment.
    printf("ReadWatchVolume answers %d\n", ReadWatchVolume());
    Print("ReadWatchVolume (apartment, enumerator kept)",
          Measure([](int) { ReadWatchVolume(); }, rounds, 40),
          "goal: below GetMasterVolume (read every 40 ms by the watch)");
    return 0;
}

// --- indicator cycles ----------------------------------------------------------

// Under Wine GetGuiResources answers 0: the GDI objects are then counted
// by asking the type of every handle index (Wine accepts an index without
// its generation), and the USER objects stand for the process's windows.
static DWORD GdiObjects() {
    DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (count != 0) return count;
    for (ULONG_PTR index = 1; index < 0x10000; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++count;
    return count;
}

static BOOL CALLBACK CountOwnWindow(HWND window, LPARAM count) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) {
        ++*reinterpret_cast<DWORD*>(count);
        EnumChildWindows(window, CountOwnWindow, count);
    }
    return TRUE;
}

static DWORD UserObjects() {
    DWORD count = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    if (count != 0) return count;
    EnumWindows(CountOwnWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

static void Counts(const char* when) {
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    printf("%-16s working set %6.1f MB   GDI objects %4lu   USER objects %4lu\n", when,
           memory.WorkingSetSize / 1048576.0,
           static_cast<unsigned long>(GdiObjects()), static_cast<unsigned long>(UserObjects()));
}

static bool WaitFor(bool (*done)(), DWORD timeout) {
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeout) return false;
        Sleep(5);
    }
    return true;
}

static int RunCycles() {
    // One cycle: an indicator opens, shows a few frames of its fade-in and
    // is closed.  (A full fade takes some 3.5 s of real time.)
    printf("What: the working set and the GDI and USER objects of the process before,\n"
           "during and after %d indicator cycles.  Goal: no growth from cycle to cycle\n"
           "(Wine counts GDI objects by handle, USER objects as windows).\n", cycles);
    Counts("before");
    for (int c = 1; c <= cycles; ++c) {
        volumeOsdState.fade.opacity = 40.0f;
        StartVolumeOsd();
        if (!WaitFor([] { return volumeOsdState.window != NULL; }, 5000)) {
            printf("cycle %d: no indicator\n", c);
            return 1;
        }
        Sleep(200);  // five fade-in frames
        if (c == 1 || c % (cycles / 4) == 0) {
            char when[32];
            sprintf(when, "during cycle %d", c);
            Counts(when);
        }
        PostMessageW(volumeOsdState.window, WM_CLOSE, 1, 0);
        if (!WaitFor([] { return volumeOsdState.osdFree == 1; }, 5000)) {
            printf("cycle %d: the indicator did not close\n", c);
            return 1;
        }
        if (c == 1 || c % (cycles / 4) == 0) {
            char when[32];
            sprintf(when, "after cycle %d", c);
            Counts(when);
        }
    }
    return 0;
}

// --- fade step against composed frame ------------------------------------------

// At `dpi`: a composed frame (compose, convert, present) and a fade step
// (the blend alone), in alternated rounds of the same run.
static void MeasureFade(UINT dpi) {
    VolumeOsdState& osd = volumeOsdState;
    const OsdLayout layout = OsdLayoutForDpi(dpi);
    osd.width = osd.height = layout.size;
    GdipCreateBitmapFromScan0(layout.size, layout.size, 0, PixelFormat32bppARGB, NULL, &osd.canvas);
    HWND window = CreateIndicatorLikeWindow();
    SetWindowPos(window, NULL, 0, 0, layout.size, layout.size, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    OsdImages images = {NULL, NULL, NULL};
    LoadOsdImages(images, OsdUsesLargeArt(dpi));
    ComposeVolumeFrame(osd.canvas, images, layout, 50);
    PresentVolumeOsd(window, 100);

    // The parts of a fade step: the raise above the topmost windows that
    // every frame makes, and the blend with no source, which is all a fade
    // step needs on Windows (Wine 8 ignores it, so it is not what runs).
    std::vector<double> composed, faded, raised, blendOnly;
    for (int round = 0; round < rounds; ++round) {
        composed.push_back(Measure([&](int i) {
            ComposeVolumeFrame(osd.canvas, images, layout, 50 + (i & 1));
            PresentVolumeOsd(window, static_cast<BYTE>(100 + (i & 63)));
        }, 1, 40).min);
        faded.push_back(Measure([&](int i) { FadeVolumeOsd(window, static_cast<BYTE>(100 + (i & 63))); },
                                1, 40).min);
        raised.push_back(Measure([&](int) { RaiseAboveTopmost(window); }, 1, 40).min);
        blendOnly.push_back(Measure([&](int i) {
            BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(100 + (i & 63)), AC_SRC_ALPHA};
            UpdateLayeredWindow(window, NULL, NULL, NULL, NULL, NULL, 0, &blend, ULW_ALPHA);
        }, 1, 40).min);
    }
    std::sort(raised.begin(), raised.end());
    std::sort(blendOnly.begin(), blendOnly.end());
    std::sort(composed.begin(), composed.end());
    std::sort(faded.begin(), faded.end());
    Figures c = {composed.front(), composed[composed.size() / 2]};
    Figures f = {faded.front(), faded[faded.size() / 2]};
    char name[64];
    sprintf(name, "%u dpi (%dx%d): composed frame", dpi, layout.size, layout.size);
    Print(name, c, "");
    sprintf(name, "%u dpi (%dx%d): fade step", dpi, layout.size, layout.size);
    Print(name, f, "goal: at most a tenth of a composed frame");
    printf("%u dpi: fade step / composed frame   min %.3f   median %.3f\n", dpi, f.min / c.min,
           f.median / c.median);
    sprintf(name, "%u dpi: of it, the raise above the topmost", dpi);
    Print(name, {raised.front(), raised[raised.size() / 2]}, "");
    sprintf(name, "%u dpi: the blend alone, no source", dpi);
    Print(name, {blendOnly.front(), blendOnly[blendOnly.size() / 2]},
          "(what a fade step costs where the system honours it)");
    FreeOsdImages(images);
    FreeOsdSurface(osd.surface);
    DestroyWindow(window);
    GdipDisposeImage(osd.canvas);
    osd.canvas = NULL;
}

static int RunFade() {
    MeasureFade(BASE_DPI);
    MeasureFade(2 * BASE_DPI);
    return 0;
}

// --- one whole show --------------------------------------------------------------

static double ProcessCpuMs() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    ULARGE_INTEGER k = {{kernel.dwLowDateTime, kernel.dwHighDateTime}};
    ULARGE_INTEGER u = {{user.dwLowDateTime, user.dwHighDateTime}};
    return (k.QuadPart + u.QuadPart) / 10000.0;
}

// An indicator from its start at the faintest to its close, with the real
// clock and a still volume: it fades in, holds 2 s and fades out.  This
// thread only sleeps meanwhile, so the process's CPU time is the
// indicator's.
static int RunShow() {
    const int shows = rounds < 3 ? rounds : 3;
    for (int show = 1; show <= shows; ++show) {
        volumeOsdState.fade.opacity = OSD_START_OPACITY;
        double cpu = ProcessCpuMs(), wall = Now();
        StartVolumeOsd();
        if (!WaitFor([] { return volumeOsdState.window != NULL; }, 5000) ||
            !WaitFor([] { return volumeOsdState.osdFree == 1; }, 15000)) {
            printf("show %d: the indicator did not open and close\n", show);
            return 1;
        }
        cpu = ProcessCpuMs() - cpu;
        wall = (Now() - wall) / 1000.0;
        printf("show %d: %.0f ms on screen, %.0f ms of CPU: %.2f %%\n", show, wall, cpu,
               100.0 * cpu / wall);
    }
    return 0;
}

int main(int argc, char** argv) {
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    GdiplusStartup(&token, &input, NULL);
    if (argc > 2 && strcmp(argv[2], "quick") == 0) {
        rounds = 3;
        cycles = 8;
    }
    int result = 2;
    if (argc > 1 && strcmp(argv[1], "frame") == 0) result = RunFrame();
    if (argc > 1 && strcmp(argv[1], "cycles") == 0) result = RunCycles();
    if (argc > 1 && strcmp(argv[1], "fade") == 0) result = RunFade();
    if (argc > 1 && strcmp(argv[1], "show") == 0) result = RunShow();
    GdiplusShutdown(token);
    return result;
}
