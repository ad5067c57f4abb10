// Figures of the volume feature; asserts nothing.
//   volumebench frame    cost of one indicator frame (compose, convert,
//                        present) against decoding the images for every
//                        frame; cost of one GetMasterVolume reading against
//                        an empty apartment entered and left
//   volumebench cycles   working set and GDI and USER object counts before,
//                        during and after 100 indicator cycles
// Times are microseconds, minimum and median over the rounds.  A third
// argument "quick" takes few rounds and 10 cycles, to check that it runs.
#include <windows.h>
#include <gdiplus.h>
#include <psapi.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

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
    LoadOsdImages(images);

    // Alternated rounds, so that drift in the platform's cost hits both.
    std::vector<double> ours, fresh;
    printf("What: one frame of the indicator (40 ms apart while it fades) and one reading of\n"
           "the master volume, each against a baseline of the same run.\n");
    for (int round = 0; round < rounds; ++round) {
        Figures a = Measure([&](int i) {
            ComposeVolumeFrame(osd.canvas, images, 50 + (i & 1));
            PresentVolumeOsd(window, static_cast<BYTE>(100 + (i & 63)));
        }, 1, 50);
        Figures b = Measure([&](int i) {
            OsdImages each = {NULL, NULL, NULL};
            LoadOsdImages(each);
            ComposeVolumeFrame(osd.canvas, each, 50 + (i & 1));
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
    GdiplusShutdown(token);
    return result;
}
