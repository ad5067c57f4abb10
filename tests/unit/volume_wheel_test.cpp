// Volume commands from the wheel against real windows of other threads, sent
// by the volume worker; the volume row of the mouse hook; and the volume
// watch.
#include "tests/unit/hook_fixture.h"

#include <mmsystem.h>
#include <process.h>

#include <vector>

#include "config/exclusion.h"
#include "platform/full_screen.h"
#include "platform/process_name.h"
#include "res/resource.h"
#include "tests/unit/fake_integrity.h"
#include "volume/volume_osd.h"
#include "volume/volume_platform.h"
#include "volume/volume_wheel.h"

namespace {

// --- a window of another thread that records its volume commands -------------

const WCHAR recorderClass[] = L"PwVolumeRecorder";
enum { MAX_COMMANDS = 64 };

struct Recorder {
    RECT rect;
    BOOL answers;            // FALSE: the thread never reads its queue
    BOOL moveAwayAfterFirst; // after its first command it leaves the point
    HANDLE ready, release, thread;
    HWND window;
    volatile LONG count;
    LPARAM commands[MAX_COMMANDS];
    BOOL wParamWasSelf[MAX_COMMANDS];
};

LRESULT CALLBACK RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Recorder* r = reinterpret_cast<Recorder*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_APPCOMMAND && r != NULL) {
        LONG i = r->count;
        if (i < MAX_COMMANDS) {
            r->commands[i] = lParam;
            r->wParamWasSelf[i] = reinterpret_cast<HWND>(wParam) == hwnd;
            InterlockedIncrement(&r->count);
        }
        if (r->moveAwayAfterFirst && i == 0)
            SetWindowPos(hwnd, NULL, -2000, -2000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

unsigned __stdcall RecorderThread(void* argument) {
    Recorder* r = static_cast<Recorder*>(argument);
    r->window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, recorderClass,
                                L"recorder", WS_POPUP, r->rect.left, r->rect.top,
                                r->rect.right - r->rect.left, r->rect.bottom - r->rect.top, NULL,
                                NULL, GetModuleHandleW(NULL), NULL);
    SetWindowLongPtrW(r->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(r));
    ShowWindow(r->window, SW_SHOWNOACTIVATE);
    SetEvent(r->ready);
    if (!r->answers) WaitForSingleObject(r->release, INFINITE);  // hung until released
    MSG msg;
    for (;;) {
        DWORD woke = MsgWaitForMultipleObjects(1, &r->release, FALSE, INFINITE, QS_ALLINPUT);
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        if (woke == WAIT_OBJECT_0) break;
    }
    DestroyWindow(r->window);
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    return 0;
}

void StartRecorder(Recorder& r, RECT rect, BOOL answers, BOOL moveAwayAfterFirst) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecorderProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = recorderClass;
    RegisterClassExW(&wc);  // fails harmlessly once registered
    ZeroMemory(&r, sizeof r);
    r.rect = rect;
    r.answers = answers;
    r.moveAwayAfterFirst = moveAwayAfterFirst;
    r.ready = CreateEventW(NULL, TRUE, FALSE, NULL);
    r.release = CreateEventW(NULL, TRUE, FALSE, NULL);
    r.thread = reinterpret_cast<HANDLE>(_beginthreadex(NULL, 0, RecorderThread, &r, 0, NULL));
    WaitForSingleObject(r.ready, 10000);
}

void StopRecorder(Recorder& r) {
    SetEvent(r.release);
    WaitForSingleObject(r.thread, 10000);
    CloseHandle(r.thread);
    CloseHandle(r.ready);
    CloseHandle(r.release);
}

std::vector<LPARAM> Commands(const Recorder& r) {
    return std::vector<LPARAM>(r.commands, r.commands + r.count);
}

// --- the tick sound, seen through the platform record --------------------------

// Played on the worker, read by the test once the worker is done.
struct PlayedSound {
    LPCWSTR name;
    HMODULE module;
    DWORD flags;
};
enum { MAX_SOUNDS = 64 };
PlayedSound sounds[MAX_SOUNDS];
volatile LONG soundCount;

BOOL WINAPI RecordSound(LPCWSTR name, HMODULE module, DWORD flags) {
    LONG i = InterlockedIncrement(&soundCount) - 1;
    if (i < MAX_SOUNDS) sounds[i] = {name, module, flags};
    return TRUE;
}

INT fakeVolume;
INT FakeVolume() { return fakeVolume; }

const RECT TARGET_RECT = {300, 200, 500, 400};
const POINT TARGET_POINT = {400, 300};
const RECT OTHER_RECT = {600, 200, 800, 400};
const POINT OTHER_POINT = {700, 300};

const LPARAM UP = 0xA0000, DOWN = 0x90000;

template <typename Predicate>
bool WaitUntil(Predicate done, DWORD timeout) {
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeout) return false;
        Sleep(5);
    }
    return true;
}

// TRUE once the worker has dealt with every notch handed to it.
bool WorkerDone(DWORD timeout = 3000) {
    return WaitUntil([] { return volumeQueue.head == volumeQueue.tail; }, timeout);
}

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

// Volume commands against real windows of other threads, through the real
// worker.  Recorders opened by a test are closed after the worker is done.
class VolumeWheel : public HookFixture {
protected:
    void SetUp() override {
        HookFixture::SetUp();
        savedVolumePlatform = volumePlatform;
        volumePlatform.playSound = RecordSound;
        volumePlatform.masterVolume = FakeVolume;
        volumePlatform.watchVolume = FakeVolume;
        soundCount = 0;
        settings.volumeOsd = 0;  // the indicator has tests of its own
        ReplaceExclusionList(L"", 0);
        ASSERT_TRUE(StartVolumeWorker());
    }
    void TearDown() override {
        EXPECT_TRUE(WorkerDone()) << "the worker never caught up";
        for (int i = recorderCount; i-- > 0;) StopRecorder(recorders[i]);
        volumePlatform = savedVolumePlatform;
        ReplaceExclusionList(L"", 0);
        HookFixture::TearDown();
    }

    Recorder& OpenRecorder(RECT rect, BOOL answers = TRUE, BOOL moveAwayAfterFirst = FALSE) {
        Recorder& r = recorders[recorderCount++];
        StartRecorder(r, rect, answers, moveAwayAfterFirst);
        return r;
    }

    // The hook's answer to a notch with VK_SHIFT held (a hotkey that needs
    // no mask, so no keys are injected), and how long it took.
    BOOL ShiftNotch(DWORD tick, SHORT delta, POINT point, double* took = NULL) {
        LARGE_INTEGER before, after;
        QueryPerformanceCounter(&before);
        BOOL swallowed = Send(tick, WM_MOUSEWHEEL, delta, point);
        QueryPerformanceCounter(&after);
        if (took != NULL) *took = Milliseconds(before, after);
        return swallowed;
    }

    void HoldShift() {
        settings.volumeHotkey = VK_SHIFT;
        FakeInput::Hold(VK_SHIFT);
    }

    VolumePlatform savedVolumePlatform;
    Recorder recorders[3];
    int recorderCount = 0;
};

TEST_F(VolumeWheel, EachNotchSendsTheConfiguredCommandsInOrder) {
    const struct {
        const char* name;
        INT steps;
        INT notches;
        std::vector<LPARAM> commands;
    } cases[] = {
        {"three up for a notch away", 3, 1, {UP, UP, UP}},
        {"three down for a notch towards", 3, -1, {DOWN, DOWN, DOWN}},
        {"two notches at once: twice as many", 2, -2, {DOWN, DOWN, DOWN, DOWN}},
        {"no command for 0 steps", 0, 1, {}},
        {"no command for negative steps", -4, -1, {}},
    };
    Recorder& target = OpenRecorder(TARGET_RECT);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        target.count = 0;
        soundCount = 0;
        settings.volumeSteps = c.steps;
        StepVolume(TARGET_POINT, c.notches);
        ASSERT_TRUE(WorkerDone());
        EXPECT_EQ(Commands(target), c.commands);
        for (LONG i = 0; i < target.count; ++i) EXPECT_TRUE(target.wParamWasSelf[i]);
        // The report comes whatever the count.
        ASSERT_EQ(soundCount, 1);
        EXPECT_EQ(sounds[0].name, MAKEINTRESOURCEW(IDW_VOLUME_TICK));
        EXPECT_EQ(sounds[0].module, GetModuleHandleW(NULL));
        EXPECT_EQ(sounds[0].flags, static_cast<DWORD>(SND_RESOURCE | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT));
    }
}

// A Direct3D program in exclusive full screen keeps its screen: the notch
// is heard, not shown.  With the switch off the indicator shows as ever.
TEST_F(VolumeWheel, NoIndicatorOverADirect3DFullScreenButTheTickPlays) {
    OpenRecorder(TARGET_RECT);
    FullScreenVerdict saved = fullScreen;
    fullScreen.fullScreen = TRUE;
    fullScreen.direct3d = TRUE;
    SetRect(&fullScreen.area, -30000, -30000, 30000, 30000);
    settings.fixScroll = 0;
    settings.volumeOsd = 1;
    settings.volumeSound = 1;
    HoldShift();
    EXPECT_TRUE(ShiftNotch(1000, 120, TARGET_POINT));
    ASSERT_TRUE(WorkerDone());
    EXPECT_EQ(soundCount, 1);
    Sleep(200);
    EXPECT_EQ(volumeOsdState.osdFree, 1) << "an indicator was started";

    settings.fullScreenAside = 0;
    EXPECT_TRUE(ShiftNotch(2000, 120, TARGET_POINT));
    ASSERT_TRUE(WorkerDone());
    EXPECT_EQ(soundCount, 2);
    for (int i = 0; i < 100 && volumeOsdState.osdFree != 0; ++i) Sleep(10);
    EXPECT_EQ(volumeOsdState.osdFree, 0) << "no indicator with the switch off";
    fullScreen = saved;
}

TEST_F(VolumeWheel, EveryCommandGoesToTheWindowUnderThePointAtThatMoment) {
    Recorder& below = OpenRecorder(TARGET_RECT);
    Recorder& above = OpenRecorder(TARGET_RECT, TRUE, TRUE);  // leaves after its first command
    settings.volumeSteps = 3;
    StepVolume(TARGET_POINT, 1);
    ASSERT_TRUE(WorkerDone());
    EXPECT_EQ(above.count, 1);
    EXPECT_EQ(below.count, 2);
}

TEST_F(VolumeWheel, WithTheWatchOnTheWheelLeavesTheReportToIt) {
    Recorder& target = OpenRecorder(TARGET_RECT);
    settings.volumeWatch = 1;
    settings.volumeOsd = 1;
    settings.volumeSteps = 2;
    StepVolume(TARGET_POINT, -1);
    ASSERT_TRUE(WorkerDone());
    EXPECT_EQ(target.count, 2);
    EXPECT_EQ(soundCount, 0);
    Sleep(200);
    EXPECT_EQ(volumeOsdState.osdFree, 1) << "no indicator was started";
}

// A target that never reads its queue must not hold the worker for long:
// the whole notch gives up within its budget.  Ten commands with a limit
// per command would take a second.
TEST_F(VolumeWheel, ATargetThatNeverAnswersHoldsTheWorkerNoLongerThanTheBudget) {
    OpenRecorder(TARGET_RECT, FALSE);
    settings.volumeSteps = 10;
    DWORD start = GetTickCount();
    StepVolume(TARGET_POINT, 1);
    ASSERT_TRUE(WorkerDone());
    DWORD took = GetTickCount() - start;
    EXPECT_LT(took, 400u) << "budget " << STEP_VOLUME_BUDGET_MS << " ms";
    EXPECT_EQ(soundCount, 1) << "the report still comes";
}

// --- the volume row of the hook -------------------------------------------------

// The hook only hands the notch over: a window that does not answer costs
// it nothing, and the notches behind it still arrive, in order, with what
// the settings said when each was taken.
TEST_F(VolumeWheel, HookReturnsAtOnceOverAHungWindowAndTheNotchesBehindItArriveInOrder) {
    OpenRecorder(TARGET_RECT, FALSE);
    Recorder& answering = OpenRecorder(OTHER_RECT);
    settings.fixScroll = 0;
    settings.volumeSteps = 3;
    HoldShift();
    const struct {
        SHORT delta;
        POINT point;
    } notches[] = {{120, TARGET_POINT}, {120, OTHER_POINT}, {-120, OTHER_POINT}, {120, OTHER_POINT}};
    double slowest = 0;
    DWORD tick = 1000;
    for (const auto& n : notches) {
        double took;
        EXPECT_TRUE(ShiftNotch(tick += 20, n.delta, n.point, &took));
        if (took > slowest) slowest = took;
    }
    settings.volumeSteps = 7;  // after the decision: the queued notches keep 3
    EXPECT_LT(slowest, 20.0) << "ms in the hook for one notch";
    ASSERT_TRUE(WaitUntil([&] { return answering.count >= 9; }, 3000))
        << "only " << answering.count << " commands arrived";
    ASSERT_TRUE(WorkerDone());
    EXPECT_EQ(Commands(answering), (std::vector<LPARAM>{UP, UP, UP, DOWN, DOWN, DOWN, UP, UP, UP}));
    EXPECT_EQ(soundCount, 4) << "one tick per notch, the hung window's too";
}

// While the worker waits out a hung window, the ring fills; the notches
// that find it full are dropped at once, never waited for.
TEST_F(VolumeWheel, AFullQueueDropsNotchesAndNeverHoldsTheHook) {
    OpenRecorder(TARGET_RECT, FALSE);
    settings.volumeSteps = 1;
    const LONG droppedBefore = volumeQueue.dropped;
    const int handed = 3 * VOLUME_QUEUE_SLOTS;
    LARGE_INTEGER before, after;
    QueryPerformanceCounter(&before);
    for (int i = 0; i < handed; ++i) StepVolume(TARGET_POINT, 1);
    QueryPerformanceCounter(&after);
    EXPECT_LT(Milliseconds(before, after), 20.0) << "ms for " << handed << " hand-overs";
    LONG dropped = volumeQueue.dropped - droppedBefore;
    EXPECT_GE(dropped, handed - VOLUME_QUEUE_SLOTS);
    ASSERT_TRUE(WorkerDone(VOLUME_QUEUE_SLOTS * STEP_VOLUME_BUDGET_MS + 3000));
    EXPECT_EQ(soundCount, handed - dropped) << "every notch is either run or dropped";
}

TEST_F(VolumeWheel, HookSwallowsANotchWithTheHotkeyHeldAndStepsTheVolume) {
    Recorder& target = OpenRecorder(TARGET_RECT);
    settings.fixScroll = 0;
    settings.volumeSteps = 3;
    HoldShift();
    EXPECT_TRUE(ShiftNotch(1000, 120, TARGET_POINT));
    ASSERT_TRUE(WorkerDone());
    EXPECT_EQ(Commands(target), (std::vector<LPARAM>{UP, UP, UP}));

    // Hotkey up: the notch goes on (passthrough is off), nothing is sent.
    target.count = 0;
    FakeInput::keys[VK_SHIFT] = 0;
    EXPECT_FALSE(ShiftNotch(2000, 120, TARGET_POINT));
    // Volume control off: the same.
    FakeInput::Hold(VK_SHIFT);
    settings.volumeControl = 0;
    EXPECT_FALSE(ShiftNotch(3000, 120, TARGET_POINT));
    ASSERT_TRUE(WorkerDone());
    EXPECT_EQ(target.count, 0);
}

// A touchpad's swipe moves the volume as fast as the notches it adds up
// to; what makes no whole notch is still taken, never scrolled.
TEST_F(VolumeWheel, HookStepsOncePerWholeNotchOfSmallDeltas) {
    Recorder& target = OpenRecorder(TARGET_RECT);
    settings.fixScroll = 1;
    settings.volumeSteps = 3;
    HoldShift();
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(ShiftNotch(1000 + 5 * i, 30, TARGET_POINT)) << "event " << i;
    ASSERT_TRUE(WorkerDone());
    EXPECT_EQ(target.count, 6) << "8 x 30 is two notches";
    EXPECT_EQ(soundCount, 2);

    // A run that ends part-way drops what made no step: 90, a pause, 90.
    target.count = 0;
    for (int i = 0; i < 3; ++i) ShiftNotch(2000 + 5 * i, 30, TARGET_POINT);
    for (int i = 0; i < 3; ++i) ShiftNotch(2500 + 5 * i, 30, TARGET_POINT);
    ASSERT_TRUE(WorkerDone());
    EXPECT_EQ(target.count, 0);
}

// A program run as administrator drops what we send; its volume commands go
// to our own window instead, which passes them on to the shell.
TEST_F(VolumeWheel, CommandsOverAWindowAboveUsGoToTheFallbackWindow) {
    Recorder& admin = OpenRecorder(TARGET_RECT);
    Recorder& ours = OpenRecorder(RECT{-3000, -3000, -2900, -2900});
    HWND savedFallback = volumeCommandFallback;
    volumeCommandFallback = ours.window;
    settings.volumeSteps = 2;
    {
        ScopedIntegrity levels(MEDIUM_LEVEL, HIGH_LEVEL);
        StepVolume(TARGET_POINT, 1);
        ASSERT_TRUE(WorkerDone());  // the worker asks while the levels are made up
    }
    EXPECT_EQ(admin.count, 0);
    EXPECT_EQ(Commands(ours), (std::vector<LPARAM>{UP, UP}));
    StepVolume(TARGET_POINT, 1);  // the same level again: straight to the window
    ASSERT_TRUE(WorkerDone());
    EXPECT_EQ(admin.count, 2);
    volumeCommandFallback = savedFallback;
}

TEST_F(VolumeWheel, NotchOverAnExcludedProgramGoesOnWithoutChangingTheVolume) {
    Recorder& target = OpenRecorder(TARGET_RECT);
    WCHAR self[MAX_PATH];
    ASSERT_TRUE(GetWindowExeName(target.window, self));
    WCHAR list[MAX_PATH + 1] = {};
    lstrcpyW(list, self);
    ReplaceExclusionList(list, lstrlenW(self) + 1);
    settings.fixScroll = 0;
    settings.volumeSteps = 3;
    HoldShift();
    EXPECT_FALSE(ShiftNotch(1000, -120, TARGET_POINT));
    ASSERT_TRUE(WorkerDone());
    EXPECT_EQ(target.count, 0);
    EXPECT_EQ(soundCount, 0);
}

TEST_F(VolumeWheel, ANotchTheWheelFilterSwallowsChangesNoVolume) {
    Recorder& target = OpenRecorder(TARGET_RECT);
    settings.fixScroll = 1;
    settings.scrollInterval = 50;
    HoldShift();
    Send(900, WM_MOUSEMOVE, 0, TARGET_POINT);  // the filter's clock starts
    EXPECT_TRUE(ShiftNotch(1000, 120, TARGET_POINT));
    EXPECT_TRUE(ShiftNotch(1010, -120, TARGET_POINT));  // a bounce
    ASSERT_TRUE(WorkerDone());
    EXPECT_EQ(target.count, settings.volumeSteps) << "only the first notch stepped";
}

// --- the volume watch -------------------------------------------------------------

class VolumeWatch : public VolumeWheel {
protected:
    void SetUp() override {
        VolumeWheel::SetUp();
        savedLastKnown = lastKnownVolume;
        lastKnownVolume = 0;
        settings.volumeWatch = 1;
        settings.volumeSound = 1;
    }
    void TearDown() override {
        lastKnownVolume = savedLastKnown;
        VolumeWheel::TearDown();
    }
    INT savedLastKnown;
};

TEST_F(VolumeWatch, ReportsChangesButNotTheFirstReadingNorARiseFromZero) {
    const struct {
        UINT_PTR timer;
        BYTE volumeControl;
        INT reading;
        bool reported;
    } ticks[] = {
        {1, 1, 30, false},  // the first tick only records
        {1, 1, 30, false},
        {1, 1, 0, true},    // 30 to 0 (a mute reads 0) is reported
        {1, 1, 0, false},
        {1, 1, 6, false},   // 0 to 6 is recorded silently
        {1, 1, 10, true},
        {2, 1, 50, false},  // another timer is no watch tick
        {1, 0, 70, false},  // volume control off: the timer does nothing
        {1, 1, 10, false},
    };
    for (size_t i = 0; i < sizeof ticks / sizeof ticks[0]; ++i) {
        soundCount = 0;
        settings.volumeControl = ticks[i].volumeControl;
        fakeVolume = ticks[i].reading;
        VolumeWatchTick(ticks[i].timer);
        EXPECT_EQ(soundCount, ticks[i].reported ? 1 : 0) << "tick " << i;
        if (soundCount != 0) {
            EXPECT_EQ(sounds[0].flags,
                      static_cast<DWORD>(SND_RESOURCE | SND_ASYNC | SND_NODEFAULT | SND_NOSTOP));
        }
    }
    EXPECT_EQ(lastKnownVolume, 10);
}

TEST_F(VolumeWatch, WhileTheVolumeCannotBeReadNothingIsReported) {
    fakeVolume = 0;
    for (int i = 0; i < 5; ++i) VolumeWatchTick(VOLUME_WATCH_TIMER);
    EXPECT_EQ(soundCount, 0);
}

}  // namespace
