// The gesture rows of the mouse hook: which presses start a gesture, which
// moves it tracks, what the release does, and the hotkey mask.
#include <vector>

#include "config/exclusion.h"
#include "config/settings.h"
#include "gesture/gesture_tracker.h"
#include "input/hotkey_mask.h"
#include "platform/process_name.h"
#include "tests/unit/hook_fixture.h"
#include "tests/unit/test_windows.h"

namespace {

class GestureHook : public HookFixture {
protected:
    void SetUp() override {
        HookFixture::SetUp();
        settings.gestureTrail = 0;
        gestureState.active = 0;
        ReplaceExclusionList(L"", 0);
    }
    void TearDown() override {
        ReplaceExclusionList(L"", 0);
        HookFixture::TearDown();
    }
    // A drag straight down of `samples` samples from `from`.
    static void DragDown(POINT from, int samples, DWORD tick) {
        for (int i = 1; i <= samples; ++i)
            EXPECT_FALSE(Send(tick + i, WM_MOUSEMOVE, 0, POINT{from.x, from.y + 10 * i}))
                << "moves are always passed on";
    }
};

TEST_F(GestureHook, HotkeyDragIsTakenAsAGestureAndSwallowed) {
    FakeInput::Hold(VK_MENU);
    POINT press = {400, 300};
    EXPECT_TRUE(Send(1000, WM_RBUTTONDOWN, 0, press));
    EXPECT_EQ(gestureState.active, 1);
    DragDown(press, 9, 1000);
    EXPECT_TRUE(Send(1100, WM_RBUTTONUP, 0, POINT{400, 390}));
    EXPECT_EQ(gestureState.active, 0);
    EXPECT_STREQ(gestureState.text, L"\x2193");
}

TEST_F(GestureHook, RightClickWithTheHotkeyButNoArrowIsSwallowedWhole) {
    FakeInput::Hold(VK_MENU);
    EXPECT_TRUE(Send(1000, WM_RBUTTONDOWN));
    EXPECT_TRUE(Send(1050, WM_RBUTTONUP));
    EXPECT_STREQ(gestureState.text, L"");
}

TEST_F(GestureHook, NoGestureWithoutTheHotkeyOrWithGesturesOff) {
    EXPECT_FALSE(Send(1000, WM_RBUTTONDOWN));
    EXPECT_EQ(gestureState.active, 0);
    EXPECT_FALSE(Send(1050, WM_RBUTTONUP));

    FakeInput::Hold(VK_MENU);
    settings.mouseGesture = 0;
    EXPECT_FALSE(Send(2000, WM_RBUTTONDOWN));
    EXPECT_EQ(gestureState.active, 0);

    settings.mouseGesture = 1;
    settings.gestureHotkey = VK_CONTROL;  // Alt is held, but Ctrl is the key
    EXPECT_FALSE(Send(3000, WM_RBUTTONDOWN));
    EXPECT_EQ(gestureState.active, 0);
}

TEST_F(GestureHook, MovesAreTrackedOnlyWhileTheQueueSeesTheHotkey) {
    FakeInput::Hold(VK_MENU);
    POINT press = {400, 300};
    ASSERT_TRUE(Send(1000, WM_RBUTTONDOWN, 0, press));
    FakeInput::keys[VK_MENU] = 0;
    DragDown(press, 9, 1000);
    EXPECT_EQ(gestureState.lastPoint.y, press.y) << "a move without the hotkey was tracked";
}

// A hand often lets go of Alt a moment before the button: the gesture
// still ends with the button, and its release never reaches the window.
TEST_F(GestureHook, HotkeyLetGoFirstStillEndsTheGestureWithTheButton) {
    settings.deviceRight = 1;
    FakeInput::Hold(VK_MENU);
    POINT press = {400, 300};
    ASSERT_TRUE(Send(1000, WM_RBUTTONDOWN, 0, press));
    DragDown(press, 9, 1000);
    FakeInput::keys[VK_MENU] = 0;
    EXPECT_TRUE(Send(1100, WM_RBUTTONUP, 0, POINT{400, 390})) << "the release went on unpaired";
    EXPECT_EQ(gestureState.active, 0) << "the gesture stayed active";
    EXPECT_STREQ(gestureState.text, L"\x2193");
    // The next right click without the hotkey is an ordinary one.
    EXPECT_FALSE(Send(1300, WM_RBUTTONDOWN));
    EXPECT_FALSE(Send(1400, WM_RBUTTONUP));
}

TEST_F(GestureHook, GesturePressRecordsNoTickForTheClickFilter) {
    settings.deviceRight = 1;
    EXPECT_FALSE(Send(1000, WM_RBUTTONDOWN));
    EXPECT_FALSE(Send(1080, WM_RBUTTONUP));
    FakeInput::Hold(VK_MENU);
    EXPECT_TRUE(Send(1500, WM_RBUTTONDOWN));
    EXPECT_TRUE(Send(1520, WM_RBUTTONUP));
    FakeInput::keys[VK_MENU] = 0;
    // 550 ms after the last filtered press: a click, not a bounce.
    EXPECT_FALSE(Send(1550, WM_RBUTTONDOWN));
}

TEST_F(GestureHook, PressOverAnExcludedProgramGoesOnToTheClickFilter) {
    HWND window = CreateTestWindow(L"PwGestureHookTest", L"excluded", NULL, TRUE,
                                   RECT{600, 400, 800, 550});
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    PumpMessages(50);
    POINT inside = {700, 480};
    ASSERT_EQ(WindowFromPoint(inside), window);
    WCHAR name[MAX_PATH];
    ASSERT_TRUE(GetWindowExeName(window, name));
    WCHAR list[MAX_PATH + 2] = {};
    lstrcpyW(list, name);
    ReplaceExclusionList(list, lstrlenW(name) + 1);

    settings.deviceRight = 1;
    FakeInput::Hold(VK_MENU);
    EXPECT_FALSE(Send(1000, WM_RBUTTONDOWN, 0, inside));
    EXPECT_EQ(gestureState.active, 0);
    EXPECT_TRUE(Send(1030, WM_RBUTTONDOWN, 0, inside)) << "the click filter saw the first press";
    EXPECT_TRUE(Send(1300, WM_RBUTTONDOWN, 0, POINT{100, 100})) << "elsewhere gestures still start";
    DestroyWindow(window);
}

// Holds every thread that starts in this process before it runs, while the
// gate is shut: as a busy machine may start a gesture's action thread only
// after the user has gone on to the next gesture.  A thread-attach callback
// of this program, run for each new thread before its procedure.
HANDLE volatile threadGate;  // a manual-reset event, set while the gate is open

void NTAPI HoldStartingThread(PVOID, DWORD reason, PVOID) {
    HANDLE gate = threadGate;
    if (reason == DLL_THREAD_ATTACH && gate != NULL) WaitForSingleObject(gate, 10000);
}

extern "C" __attribute__((section(".CRT$XLY"), used))
const PIMAGE_TLS_CALLBACK holdStartingThread = HoldStartingThread;

// The action of a gesture: its arrows bound, in the program's own INI file,
// to the minimise command.
class GestureActionOrder : public GestureHook {
protected:
    void SetUp() override {
        GestureHook::SetUp();
        ASSERT_TRUE(IniPath(ini));
        const WCHAR bindings[] = L"\xFEFF[鼠标手势]\r\n\x2193=3\r\n";
        HANDLE file = CreateFileW(ini, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD written;
        WriteFile(file, bindings, sizeof bindings - sizeof(WCHAR), &written, NULL);
        CloseHandle(file);
        loggedCommands.clear();
    }
    void TearDown() override {
        OpenGate();
        for (HWND w : windows) DestroyWindow(w);
        DeleteFileW(ini);
        GestureHook::TearDown();
    }
    HWND Window(const WCHAR* title, RECT rect) {
        HWND w = CreateTestWindow(L"PwActionOrderTest", title, NULL, TRUE, rect);
        SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        windows.push_back(w);
        return w;
    }
    static DWORD WINAPI NoteStart(LPVOID started) {
        *static_cast<volatile LONG*>(started) = 1;
        return 0;
    }
    // Shuts the gate, and checks that it holds a thread that starts then.
    static void ShutGate() {
        threadGate = CreateEventW(NULL, TRUE, FALSE, NULL);
        static volatile LONG started;
        started = 0;
        HANDLE probe = CreateThread(NULL, 0, NoteStart, const_cast<LONG*>(&started), 0, NULL);
        Sleep(100);
        EXPECT_EQ(started, 0) << "the gate holds no thread: nothing starts late";
        if (probe != NULL) CloseHandle(probe);
    }
    static void OpenGate() {
        HANDLE gate = threadGate;
        if (gate == NULL) return;
        SetEvent(gate);
        threadGate = NULL;
        Sleep(50);  // the threads it held have looked at it
        CloseHandle(gate);
    }
    // The windows that received a command, in order, after the action.
    std::vector<HWND> Commanded() {
        PumpMessages(300);
        std::vector<HWND> hit;
        for (const LoggedCommand& c : loggedCommands) hit.push_back(c.window);
        return hit;
    }
    WCHAR ini[MAX_PATH];
    std::vector<HWND> windows;
};

TEST_F(GestureActionOrder, LateActionThreadActsAsTheGestureStoodAtItsRelease) {
    HWND pressed = Window(L"pressed", RECT{100, 100, 300, 260});
    HWND released = Window(L"released", RECT{400, 100, 600, 260});
    HWND next = Window(L"next", RECT{700, 100, 900, 260});
    PumpMessages(100);
    const POINT pressPoint = {200, 150}, releasePoint = {500, 200}, nextPoint = {800, 150};
    ASSERT_EQ(WindowFromPoint(pressPoint), pressed);
    ASSERT_EQ(WindowFromPoint(releasePoint), released);
    ASSERT_EQ(WindowFromPoint(nextPoint), next);

    const struct {
        BYTE atEndAtRelease;
        HWND expected;
    } cases[] = {
        {0, pressed},   // where it began, though the next press is elsewhere
        {1, released},  // where it ended, though the setting changed since
    };
    DWORD tick = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.atEndAtRelease ? "at the end" : "at the press");
        loggedCommands.clear();
        settings.gestureAtEnd = c.atEndAtRelease;
        FakeInput::Hold(VK_MENU);
        ASSERT_TRUE(Send(tick, WM_RBUTTONDOWN, 0, pressPoint));
        for (int i = 1; i <= 9; ++i)
            Send(tick + i, WM_MOUSEMOVE, 0, POINT{pressPoint.x, pressPoint.y + 10 * i});
        ShutGate();
        ASSERT_TRUE(Send(tick + 100, WM_RBUTTONUP, 0, releasePoint));
        ASSERT_STREQ(gestureState.text, L"\x2193");
        // The user goes on, with the other setting, before the action runs.
        settings.gestureAtEnd = !c.atEndAtRelease;
        SetCursorPos(nextPoint.x, nextPoint.y);
        ASSERT_TRUE(Send(tick + 200, WM_RBUTTONDOWN, 0, nextPoint));
        OpenGate();
        EXPECT_EQ(Commanded(), std::vector<HWND>{c.expected});
        Send(tick + 300, WM_RBUTTONUP, 0, nextPoint);  // a click: no action
        tick += 1000;
    }
}

// Key events injected by this process, as a low-level keyboard hook sees them.
std::vector<KBDLLHOOKSTRUCT> injectedKeys;
HHOOK keyboardHook;

LRESULT CALLBACK RecordKeys(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) injectedKeys.push_back(*reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam));
    return CallNextHookEx(keyboardHook, code, wParam, lParam);
}

// The 0xE8 events seen while `action` runs, as "down"/"up" flags.
template <typename Action>
std::vector<bool> MaskEvents(Action action) {
    injectedKeys.clear();
    keyboardHook = SetWindowsHookExW(WH_KEYBOARD_LL, RecordKeys, GetModuleHandleW(NULL), 0);
    EXPECT_NE(keyboardHook, (HHOOK)NULL);
    action();
    PumpMessages(200);
    UnhookWindowsHookEx(keyboardHook);
    std::vector<bool> ups;
    for (const KBDLLHOOKSTRUCT& k : injectedKeys) {
        if (k.vkCode == MASK_KEY) ups.push_back((k.flags & LLKHF_UP) != 0);
    }
    return ups;
}

TEST(HotkeyMask, AltAndWinAreMaskedWithOnePressAndRelease) {
    const struct {
        INT key;
        std::vector<bool> expected;
    } cases[] = {
        {VK_MENU, {false, true}},
        {VK_LWIN, {false, true}},
        {VK_CONTROL, {}},
        {VK_SHIFT, {}},
        {VK_RBUTTON, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MaskEvents([&] { MaskHotkeyRelease(c.key); }), c.expected) << "key " << c.key;
    }
}

TEST_F(GestureHook, EachGesturePressMasksTheHotkeyOnce) {
    FakeInput::Hold(VK_MENU);
    auto gesture = [] {
        Send(1000, WM_RBUTTONDOWN);
        for (int i = 1; i <= 5; ++i) Send(1000 + i, WM_MOUSEMOVE, 0, POINT{10, 10 + 10 * i});
        Send(1100, WM_RBUTTONUP);
    };
    EXPECT_EQ(MaskEvents(gesture), (std::vector<bool>{false, true}));
    settings.gestureHotkey = VK_SHIFT;
    FakeInput::Hold(VK_SHIFT);
    EXPECT_EQ(MaskEvents(gesture), std::vector<bool>{});
}

}  // namespace
