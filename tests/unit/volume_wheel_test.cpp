// Volume commands from the wheel against real windows of other threads, the
// volume row of the mouse hook, and the volume watch.
#include "tests/unit/hook_fixture.h"

#include <mmsystem.h>
#include <process.h>

#include <vector>

#include "config/exclusion.h"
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

void StartRecorder(Recorder& r, RECT rect, BOOL answers, BOOL moveAwayAfterFirst = FALSE) {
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

struct PlayedSound {
    LPCWSTR name;
    HMODULE module;
    DWORD flags;
};
std::vector<PlayedSound> played;
BOOL WINAPI RecordSound(LPCWSTR name, HMODULE module, DWORD flags) {
    played.push_back({name, module, flags});
    return TRUE;
}

INT fakeVolume;
INT FakeVolume() { return fakeVolume; }

const RECT TARGET_RECT = {300, 200, 500, 400};
const POINT TARGET_POINT = {400, 300};

class VolumeWheel : public HookFixture {
protected:
    void SetUp() override {
        HookFixture::SetUp();
        savedVolumePlatform = volumePlatform;
        volumePlatform.playSound = RecordSound;
        volumePlatform.masterVolume = FakeVolume;
        volumePlatform.watchVolume = FakeVolume;
        played.clear();
        settings.volumeOsd = 0;  // the indicator has tests of its own
        ReplaceExclusionList(L"", 0);
    }
    void TearDown() override {
        volumePlatform = savedVolumePlatform;
        ReplaceExclusionList(L"", 0);
        HookFixture::TearDown();
    }
    VolumePlatform savedVolumePlatform;
};

TEST_F(VolumeWheel, EachNotchSendsTheConfiguredCommandsInOrderBeforeReturning) {
    const struct {
        const char* name;
        INT steps;
        INT notches;
        std::vector<LPARAM> commands;
    } cases[] = {
        {"three up for a notch away", 3, 1, {0xA0000, 0xA0000, 0xA0000}},
        {"three down for a notch towards", 3, -1, {0x90000, 0x90000, 0x90000}},
        {"two notches at once: twice as many", 2, -2, {0x90000, 0x90000, 0x90000, 0x90000}},
        {"no command for 0 steps", 0, 1, {}},
        {"no command for negative steps", -4, -1, {}},
    };
    Recorder target;
    StartRecorder(target, TARGET_RECT, TRUE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        target.count = 0;
        played.clear();
        settings.volumeSteps = c.steps;
        StepVolume(TARGET_POINT, c.notches);
        // Sent, not posted: everything has arrived when the call returns.
        EXPECT_EQ(Commands(target), c.commands);
        for (LONG i = 0; i < target.count; ++i) EXPECT_TRUE(target.wParamWasSelf[i]);
        // The report comes whatever the count.
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].name, MAKEINTRESOURCEW(IDW_VOLUME_TICK));
        EXPECT_EQ(played[0].module, GetModuleHandleW(NULL));
        EXPECT_EQ(played[0].flags, static_cast<DWORD>(SND_RESOURCE | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT));
    }
    StopRecorder(target);
}

TEST_F(VolumeWheel, EveryCommandGoesToTheWindowUnderThePointAtThatMoment) {
    Recorder below, above;
    StartRecorder(below, TARGET_RECT, TRUE);
    StartRecorder(above, TARGET_RECT, TRUE, TRUE);  // leaves after its first command
    settings.volumeSteps = 3;
    StepVolume(TARGET_POINT, 1);
    EXPECT_EQ(above.count, 1);
    EXPECT_EQ(below.count, 2);
    StopRecorder(above);
    StopRecorder(below);
}

TEST_F(VolumeWheel, WithTheWatchOnTheWheelLeavesTheReportToIt) {
    Recorder target;
    StartRecorder(target, TARGET_RECT, TRUE);
    settings.volumeWatch = 1;
    settings.volumeOsd = 1;
    settings.volumeSteps = 2;
    StepVolume(TARGET_POINT, -1);
    EXPECT_EQ(target.count, 2);
    EXPECT_TRUE(played.empty());
    Sleep(200);
    EXPECT_EQ(volumeOsdState.osdFree, 1) << "no indicator was started";
    StopRecorder(target);
}

// A target that never reads its queue must not hold the hook: the whole
// notch gives up within its budget.  Ten commands with a limit per command
// would take a second.
TEST_F(VolumeWheel, ATargetThatNeverAnswersHoldsTheNotchNoLongerThanTheBudget) {
    Recorder hung;
    StartRecorder(hung, TARGET_RECT, FALSE);
    settings.volumeSteps = 10;
    DWORD start = GetTickCount();
    StepVolume(TARGET_POINT, 1);
    DWORD took = GetTickCount() - start;
    EXPECT_LT(took, 400u) << "budget " << STEP_VOLUME_BUDGET_MS << " ms";
    EXPECT_EQ(played.size(), 1u) << "the report still comes";
    StopRecorder(hung);
}

// --- the volume row of the hook -------------------------------------------------

TEST_F(VolumeWheel, HookSwallowsANotchWithTheHotkeyHeldAndStepsTheVolume) {
    Recorder target;
    StartRecorder(target, TARGET_RECT, TRUE);
    settings.fixScroll = 0;
    settings.volumeSteps = 3;
    settings.volumeHotkey = VK_SHIFT;  // needs no mask: no keys are injected
    FakeInput::Hold(VK_SHIFT);
    EXPECT_TRUE(Send(1000, WM_MOUSEWHEEL, 120, TARGET_POINT));
    EXPECT_EQ(Commands(target), (std::vector<LPARAM>{0xA0000, 0xA0000, 0xA0000}));

    // Hotkey up: the notch goes on (passthrough is off), nothing is sent.
    target.count = 0;
    FakeInput::keys[VK_SHIFT] = 0;
    EXPECT_FALSE(Send(2000, WM_MOUSEWHEEL, 120, TARGET_POINT));
    // Volume control off: the same.
    FakeInput::Hold(VK_SHIFT);
    settings.volumeControl = 0;
    EXPECT_FALSE(Send(3000, WM_MOUSEWHEEL, 120, TARGET_POINT));
    EXPECT_EQ(target.count, 0);
    StopRecorder(target);
}

// A touchpad's swipe moves the volume as fast as the notches it adds up
// to; what makes no whole notch is still taken, never scrolled.
TEST_F(VolumeWheel, HookStepsOncePerWholeNotchOfSmallDeltas) {
    Recorder target;
    StartRecorder(target, TARGET_RECT, TRUE);
    settings.fixScroll = 1;
    settings.volumeSteps = 3;
    settings.volumeHotkey = VK_SHIFT;
    FakeInput::Hold(VK_SHIFT);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(Send(1000 + 5 * i, WM_MOUSEWHEEL, 30, TARGET_POINT)) << "event " << i;
    EXPECT_EQ(target.count, 6) << "8 x 30 is two notches";
    EXPECT_EQ(played.size(), 2u);

    // A run that ends part-way drops what made no step: 90, a pause, 90.
    target.count = 0;
    for (int i = 0; i < 3; ++i) Send(2000 + 5 * i, WM_MOUSEWHEEL, 30, TARGET_POINT);
    for (int i = 0; i < 3; ++i) Send(2500 + 5 * i, WM_MOUSEWHEEL, 30, TARGET_POINT);
    EXPECT_EQ(target.count, 0);
    StopRecorder(target);
}

// A program run as administrator drops what we send; its volume commands go
// to our own window instead, which passes them on to the shell.
TEST_F(VolumeWheel, CommandsOverAWindowAboveUsGoToTheFallbackWindow) {
    Recorder admin, ours;
    StartRecorder(admin, TARGET_RECT, TRUE);
    StartRecorder(ours, RECT{-3000, -3000, -2900, -2900}, TRUE);
    HWND savedFallback = volumeCommandFallback;
    volumeCommandFallback = ours.window;
    settings.volumeSteps = 2;
    {
        ScopedIntegrity levels(MEDIUM_LEVEL, HIGH_LEVEL);
        StepVolume(TARGET_POINT, 1);
    }
    EXPECT_EQ(admin.count, 0);
    EXPECT_EQ(Commands(ours), (std::vector<LPARAM>{0xA0000, 0xA0000}));
    StepVolume(TARGET_POINT, 1);  // the same level again: straight to the window
    EXPECT_EQ(admin.count, 2);
    volumeCommandFallback = savedFallback;
    StopRecorder(ours);
    StopRecorder(admin);
}

TEST_F(VolumeWheel, NotchOverAnExcludedProgramGoesOnWithoutChangingTheVolume) {
    Recorder target;
    StartRecorder(target, TARGET_RECT, TRUE);
    WCHAR self[MAX_PATH];
    ASSERT_TRUE(GetWindowExeName(target.window, self));
    WCHAR list[MAX_PATH + 1] = {};
    lstrcpyW(list, self);
    ReplaceExclusionList(list, lstrlenW(self) + 1);
    settings.fixScroll = 0;
    settings.volumeSteps = 3;
    settings.volumeHotkey = VK_SHIFT;
    FakeInput::Hold(VK_SHIFT);
    EXPECT_FALSE(Send(1000, WM_MOUSEWHEEL, -120, TARGET_POINT));
    EXPECT_EQ(target.count, 0);
    EXPECT_TRUE(played.empty());
    StopRecorder(target);
}

TEST_F(VolumeWheel, ANotchTheWheelFilterSwallowsChangesNoVolume) {
    Recorder target;
    StartRecorder(target, TARGET_RECT, TRUE);
    settings.fixScroll = 1;
    settings.scrollInterval = 50;
    settings.volumeHotkey = VK_SHIFT;
    FakeInput::Hold(VK_SHIFT);
    Send(900, WM_MOUSEMOVE, 0, TARGET_POINT);  // the filter's clock starts
    EXPECT_TRUE(Send(1000, WM_MOUSEWHEEL, 120, TARGET_POINT));
    EXPECT_TRUE(Send(1010, WM_MOUSEWHEEL, -120, TARGET_POINT));  // a bounce
    EXPECT_EQ(target.count, settings.volumeSteps) << "only the first notch stepped";
    StopRecorder(target);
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
        played.clear();
        settings.volumeControl = ticks[i].volumeControl;
        fakeVolume = ticks[i].reading;
        VolumeWatchTick(ticks[i].timer);
        EXPECT_EQ(played.size(), ticks[i].reported ? 1u : 0u) << "tick " << i;
        if (!played.empty()) {
            EXPECT_EQ(played[0].flags,
                      static_cast<DWORD>(SND_RESOURCE | SND_ASYNC | SND_NODEFAULT | SND_NOSTOP));
        }
    }
    EXPECT_EQ(lastKnownVolume, 10);
}

TEST_F(VolumeWatch, WhileTheVolumeCannotBeReadNothingIsReported) {
    fakeVolume = 0;
    for (int i = 0; i < 5; ++i) VolumeWatchTick(VOLUME_WATCH_TIMER);
    EXPECT_TRUE(played.empty());
}

}  // namespace
