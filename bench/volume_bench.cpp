// Figures of the volume feature, each goal followed by a line saying
// whether it was met and, where a measurement of this run shows that Wine
// is the reason for a miss, which condition of Wine; asserts nothing.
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
// Times are microseconds, minimum and median over the rounds; goals are
// judged on the median.  A third
// argument "quick" takes few rounds and 10 cycles, to check that it runs.
#include <windows.h>
#include <gdiplus.h>
#include <objbase.h>
#include <mmdeviceapi.h>
#include <psapi.h>

#include <stdio.h>
#include <stdlib.h>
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

// One line per goal: the median against its bound, and when it is missed
// for a reason of Wine that this run measured, the reason.
static void Judge(const char* name, double figure, double bound, const char* unit,
                  const char* boundNote, const char* wineReason) {
    bool met = figure <= bound;
    printf("%s: median %.1f %s of at most %.1f %s%s: goal %s", name, figure, unit, bound, unit,
           boundNote, met ? "met" : "missed");
    if (!met && wineReason != NULL && wineReason[0] != '\0') printf(" (%s)", wineReason);
    printf("\n");
}

// --- what Wine shows here ---------------------------------------------------------

// Whether Core Audio finds a default playback endpoint in this process's
// setting, and how long one lookup takes: the device enumerator made and
// the endpoint asked for, as a reading does.  Under Wine without a sound
// server there is none (the enumerator cannot even be made), and finding
// that out is slow.
struct Endpoint {
    bool found;
    HRESULT hr;
    double ms;
};

static HRESULT OneLookup() {
    const CLSID enumeratorClass = {0xBCDE0395, 0xE52F, 0x467C,
                                   {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};
    const IID enumeratorInterface = {0xA95664D2, 0x9614, 0x4F35,
                                     {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};
    IMMDeviceEnumerator* enumerator = NULL;
    HRESULT hr = CoCreateInstance(enumeratorClass, NULL, CLSCTX_ALL, enumeratorInterface,
                                  reinterpret_cast<void**>(&enumerator));
    if (SUCCEEDED(hr)) {
        IMMDevice* device = NULL;
        hr = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device);
        if (device != NULL) device->Release();
        enumerator->Release();
    }
    return hr;
}

static Endpoint LookUpEndpoint() {
    HRESULT entered = CoInitialize(NULL);
    OneLookup();  // the first loads the audio libraries: not what a reading costs
    double start = Now();
    HRESULT hr = OneLookup();
    Endpoint result = {SUCCEEDED(hr), hr, (Now() - start) / 1000.0};
    if (entered != RPC_E_CHANGED_MODE) CoUninitialize();
    return result;
}

static void PrintEndpoint(const Endpoint& e) {
    if (e.found)
        printf("Core Audio: a default playback endpoint, a lookup takes %.1f ms\n", e.ms);
    else
        printf("Core Audio: no default playback endpoint (hr 0x%08lX), a failed lookup takes "
               "%.1f ms\n", static_cast<unsigned long>(e.hr), e.ms);
}

// Empty when a device was found: then no miss is Wine's for want of one.
static void NoDeviceReason(const Endpoint& e, const char* consequence, char (&reason)[200]) {
    reason[0] = '\0';
    if (!e.found)
        snprintf(reason, sizeof reason,
                 "Wine finds no sound device without a sound server; %s, and a failed "
                 "lookup takes %.1f ms here", consequence, e.ms);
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
           "the master volume, each against a baseline of the same run.  Goals: a frame and a\n"
           "reading far below the 40 ms between frames (here: at most a tenth, 4 ms), a frame\n"
           "below the baseline, the watch's reading below GetMasterVolume.\n");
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
    Figures frame = {ours.front(), ours[ours.size() / 2]};
    Figures decoded = {fresh.front(), fresh[fresh.size() / 2]};
    Print("frame: compose + convert + present", frame, "goal: far below the 40 ms between frames");
    Print("baseline: images decoded for every frame", decoded, "(the frame should cost less)");
    FreeOsdImages(images);
    FreeOsdSurface(osd.surface);
    DestroyWindow(window);
    GdipDisposeImage(osd.canvas);
    osd.canvas = NULL;

    const Endpoint endpoint = LookUpEndpoint();
    PrintEndpoint(endpoint);
    printf("GetMasterVolume answers %d\n", GetMasterVolume());
    Figures master = Measure([](int) { GetMasterVolume(); }, rounds, 40);
    Print("GetMasterVolume", master, "goal: far below 40 ms");
    Print("baseline: CoInitialize + CoUninitialize", Measure([](int) {
              CoInitialize(NULL);
              CoUninitialize();
          }, rounds, 40), "");
    // Last: it leaves this thread in its apartment.
    printf("ReadWatchVolume answers %d\n", ReadWatchVolume());
    Figures watch = Measure([](int) { ReadWatchVolume(); }, rounds, 40);
    Print("ReadWatchVolume (apartment, enumerator kept)", watch,
          "goal: below GetMasterVolume (read every 40 ms by the watch)");

    char reason[200];
    Judge("frame", frame.median, 4000, "us", " (a tenth of 40 ms)", NULL);
    Judge("frame against images decoded for every frame", frame.median, decoded.median, "us",
          " (the baseline)", NULL);
    NoDeviceReason(endpoint, "a reading fails", reason);
    Judge("GetMasterVolume", master.median, 4000, "us", " (a tenth of 40 ms)", reason);
    NoDeviceReason(endpoint, "the watch's reading still looks for the endpoint every time", reason);
    Judge("ReadWatchVolume against GetMasterVolume", watch.median, master.median, "us",
          " (GetMasterVolume)", reason);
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

struct Counted {
    double workingSetMb;
    DWORD gdi, user;
};

static Counted Counts(const char* when) {
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    Counted c = {memory.WorkingSetSize / 1048576.0, GdiObjects(), UserObjects()};
    printf("%-16s working set %6.1f MB   GDI objects %4lu   USER objects %4lu\n", when,
           c.workingSetMb, static_cast<unsigned long>(c.gdi), static_cast<unsigned long>(c.user));
    return c;
}

static bool WaitFor(bool (*done)(), DWORD timeout) {
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeout) return false;
        Sleep(5);
    }
    return true;
}

// The working set after an indicator swings by a few per cent from one
// cycle to the next; a leak of even a few kilobytes a cycle adds up beyond
// this over a full run.
static const double workingSetSwing = 0.10;

static int RunCycles() {
    // One cycle: an indicator opens, shows a few frames of its fade-in and
    // is closed.  (A full fade takes some 3.5 s of real time.)
    printf("What: the working set and the GDI and USER objects of the process before,\n"
           "during and after %d indicator cycles.  Goal: no growth from cycle to cycle:\n"
           "after the last cycle no more objects than after the first, and a working set at\n"
           "most %.0f %% larger (Wine counts GDI objects by handle, USER objects as windows).\n",
           cycles, 100 * workingSetSwing);
    Counts("before");
    Counted first = {}, last = {};
    for (int c = 1; c <= cycles; ++c) {
        volumeOsdState.fade.opacity = 40.0f;
        StartVolumeOsd();
        if (!WaitFor([] { return volumeOsdState.window != NULL; }, 5000)) {
            printf("cycle %d: no indicator\n", c);
            return 1;
        }
        Sleep(200);  // five fade-in frames
        const bool shown = c == 1 || c % (cycles / 4) == 0;
        char when[32];
        if (shown) {
            sprintf(when, "during cycle %d", c);
            Counts(when);
        }
        PostMessageW(volumeOsdState.window, WM_CLOSE, 1, 0);
        if (!WaitFor([] { return volumeOsdState.osdFree == 1; }, 5000)) {
            printf("cycle %d: the indicator did not close\n", c);
            return 1;
        }
        if (shown) {
            sprintf(when, "after cycle %d", c);
            last = Counts(when);
            if (c == 1) first = last;
        }
    }
    const double workingSetBound = first.workingSetMb * (1 + workingSetSwing);
    const bool met = last.gdi <= first.gdi && last.user <= first.user &&
                     last.workingSetMb <= workingSetBound;
    printf("after cycle %d against after cycle 1: GDI %lu of at most %lu, USER %lu of at most %lu, "
           "working set %.1f MB of at most %.1f MB: goal %s\n", cycles,
           static_cast<unsigned long>(last.gdi), static_cast<unsigned long>(first.gdi),
           static_cast<unsigned long>(last.user), static_cast<unsigned long>(first.user),
           last.workingSetMb, workingSetBound, met ? "met" : "missed");
    return 0;
}

// --- fade step against composed frame ------------------------------------------

// Lets the window system put the last update on the screen.
static void Settle() {
    MSG msg;
    for (int i = 0; i < 10; ++i) {
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(15);
    }
}

// The sum of the colour differences between two readings of the window's
// pixels off the screen.
enum { SAMPLES = 12 };
typedef COLORREF Reading[SAMPLES * SAMPLES];

static void ReadScreen(HWND window, Reading& reading) {
    RECT rect;
    GetWindowRect(window, &rect);
    HDC screen = GetDC(NULL);
    for (int y = 0; y < SAMPLES; ++y)
        for (int x = 0; x < SAMPLES; ++x)
            reading[y * SAMPLES + x] =
                GetPixel(screen, rect.left + (2 * x + 1) * (rect.right - rect.left) / (2 * SAMPLES),
                         rect.top + (2 * y + 1) * (rect.bottom - rect.top) / (2 * SAMPLES));
    ReleaseDC(NULL, screen);
}

static int Difference(const Reading& a, const Reading& b) {
    int sum = 0;
    for (int i = 0; i < SAMPLES * SAMPLES; ++i)
        sum += abs(GetRValue(a[i]) - GetRValue(b[i])) + abs(GetGValue(a[i]) - GetGValue(b[i])) +
               abs(GetBValue(a[i]) - GetBValue(b[i]));
    return sum;
}

enum BlendOnly { BLEND_ONLY_SHOWN, BLEND_ONLY_IGNORED, BLEND_ONLY_UNSEEN };

// Whether the system shows a blend-only update (a new constant alpha with
// no source), which is all a fade step would need.  The indicator's pixels
// are read off the screen at full alpha, after a blend-only update to a
// faint alpha, and after a fade step to the same alpha, which hands the
// pixels over again and so always shows: when that control changes nothing
// either, the screen cannot be read here and nothing is concluded.
static BlendOnly ProbeBlendOnly() {
    VolumeOsdState& osd = volumeOsdState;
    const OsdLayout layout = OsdLayoutForDpi(BASE_DPI);
    osd.width = osd.height = layout.size;
    GdipCreateBitmapFromScan0(layout.size, layout.size, 0, PixelFormat32bppARGB, NULL, &osd.canvas);
    HWND window = CreateIndicatorLikeWindow();
    OsdImages images = {NULL, NULL, NULL};
    LoadOsdImages(images, FALSE);
    ComposeVolumeFrame(osd.canvas, images, layout, 100);
    PresentVolumeOsd(window, 255);
    Settle();
    Reading full, blended, faded;
    ReadScreen(window, full);
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 64, AC_SRC_ALPHA};
    UpdateLayeredWindow(window, NULL, NULL, NULL, NULL, NULL, 0, &blend, ULW_ALPHA);
    Settle();
    ReadScreen(window, blended);
    FadeVolumeOsd(window, 64);
    Settle();
    ReadScreen(window, faded);
    FreeOsdImages(images);
    FreeOsdSurface(osd.surface);
    DestroyWindow(window);
    GdipDisposeImage(osd.canvas);
    osd.canvas = NULL;
    if (Difference(full, faded) == 0) return BLEND_ONLY_UNSEEN;
    return Difference(full, blended) == 0 ? BLEND_ONLY_IGNORED : BLEND_ONLY_SHOWN;
}

static BlendOnly PrintBlendOnly() {
    BlendOnly seen = ProbeBlendOnly();
    switch (seen) {
    case BLEND_ONLY_SHOWN: printf("blend-only update (new constant alpha, no source): shown\n"); break;
    case BLEND_ONLY_IGNORED:
        printf("blend-only update (new constant alpha, no source): ignored, the screen kept the "
               "old alpha\n");
        break;
    case BLEND_ONLY_UNSEEN:
        printf("blend-only update (new constant alpha, no source): not seen, the screen cannot "
               "be read here\n");
        break;
    }
    return seen;
}

static const char blendOnlyIgnored[] =
    "Wine ignores the blend-only update here, so a fade step hands the kept pixels over again";

// At `dpi`: a composed frame (compose, convert, present) and a fade step
// (the blend alone), in alternated rounds of the same run.
static void MeasureFade(UINT dpi, BlendOnly blendOnlySeen) {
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
    // step would need (where the system ignores it, it is not what runs).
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
    const double ratio = f.median / c.median;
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
    sprintf(name, "%u dpi: fade step against a composed frame", dpi);
    bool met = ratio <= 0.1;
    printf("%s: median %.3f of at most 0.100: goal %s", name, ratio, met ? "met" : "missed");
    if (!met && blendOnlySeen == BLEND_ONLY_IGNORED) printf(" (%s)", blendOnlyIgnored);
    printf("\n");
}

static int RunFade() {
    BlendOnly seen = PrintBlendOnly();
    MeasureFade(BASE_DPI, seen);
    MeasureFade(2 * BASE_DPI, seen);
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
    printf("What: the CPU time of one indicator from its start to its close, as a share of one\n"
           "core over its wall time.  Goal: a few per cent at most (here: at most 3 %%).\n");
    const Endpoint endpoint = LookUpEndpoint();
    PrintEndpoint(endpoint);
    const BlendOnly blendOnlySeen = PrintBlendOnly();
    const int shows = rounds < 3 ? rounds : 3;
    std::vector<double> shares;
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
        shares.push_back(100.0 * cpu / wall);
    }
    std::sort(shares.begin(), shares.end());
    // Every frame of the indicator reads the volume, and every step of its
    // fades is a fade step: both of Wine's conditions weigh on a show.
    char reason[400], noDevice[200];
    NoDeviceReason(endpoint, "each frame of the indicator reads the volume", noDevice);
    snprintf(reason, sizeof reason, "%s%s%s", noDevice,
             noDevice[0] != '\0' && blendOnlySeen == BLEND_ONLY_IGNORED ? "; " : "",
             blendOnlySeen == BLEND_ONLY_IGNORED ? blendOnlyIgnored : "");
    Judge("CPU share of a show", shares[shares.size() / 2], 3, "%", "", reason);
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
