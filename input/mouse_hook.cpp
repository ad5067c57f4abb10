#include "input/mouse_hook.h"

#include "platform/debug_print.h"
#include "config/exclusion.h"
#include "config/settings.h"
#include "gesture/gesture_actions.h"
#include "gesture/gesture_tracker.h"
#include "input/hook_platform.h"
#include "input/hotkey_mask.h"
#include "input/wheel_forward.h"
#include "platform/full_screen.h"
#include "volume/volume_logic.h"
#include "volume/volume_wheel.h"

HookPlatform hookPlatform = {GetTickCount, GetAsyncKeyState, GetKeyState, CallNextHookEx,
                             SetTimer, KillTimer, SendInput};
HookState hookState;
HHOOK mouseHook;
DWORD mouseHookEvents;
static HINSTANCE hookInstance;

// The run of volume notches (see VolumeRun).  Main thread only.
static VolumeRun volumeRun;

// Costs a key query only while a run is open.
static void NoteVolumeHotkeyUp() {
    if (VolumeRunWatchesHotkey(volumeRun))
        NoteVolumeHotkey(volumeRun, hookPlatform.asyncKeyState(settings.volumeHotkey));
}

// Each handler returns TRUE to swallow the event.  Tests within a handler
// are made in order and stop at the first that fails, so the expensive ones
// come last.

static BOOL OnMouseMove(const MSLLHOOKSTRUCT& event) {
    NoteVolumeHotkeyUp();
    // The queue's key state, not the physical one: the cheapest test that
    // the hotkey is still held while tracking.
    if (settings.mouseGesture && gestureState.active &&
        KeyHeld(hookPlatform.keyState(settings.gestureHotkey)))
        TrackGesture(event.pt, hookPlatform.tickCount());
    return FALSE;  // moves always go on, also while a gesture is tracked
}

// A full-screen program in front (a game, a 3D or CAD program) reads the
// right button, Alt and the wheel itself: no gesture starts over it and the
// wheel reaches it as it came.  The state is kept up to date on the main
// thread outside the hook (full_screen.h); here it is one comparison.
static BOOL StepsAside(POINT pt) { return settings.fullScreenAside && FullScreenAt(pt); }

static BOOL OnGesturePress(const MSLLHOOKSTRUCT& event) {
    if (!settings.mouseGesture || !KeyHeld(hookPlatform.asyncKeyState(settings.gestureHotkey)) ||
        StepsAside(event.pt) || !IsGesturePointAllowed(event.pt))
        return FALSE;
    BeginGesture(event.pt, hookPlatform.tickCount());
    MaskHotkeyRelease(settings.gestureHotkey);
    return TRUE;
}

// A gesture ends with its button, whether the hotkey is still held or was
// let go a moment before: a hand often opens both at once, and the release
// of a swallowed press must not reach the window unpaired (it would open a
// context menu there).
static BOOL OnGestureRelease(const MSLLHOOKSTRUCT& event) {
    if (!settings.mouseGesture || !gestureState.active) return FALSE;
    const WCHAR* text = EndGesture(hookPlatform.tickCount());
    if (text[0] != L'\0') StartGestureAction(text, gestureState.target, event.pt);
    return TRUE;  // swallowed whatever the text: its press was swallowed too
}

// The timer that delivers held releases: a thread timer of the main thread,
// so that the hook itself never injects anything.  Main thread only.
static UINT_PTR releaseTimer;

static void CALLBACK OnReleaseTimer(HWND, UINT, UINT_PTR, DWORD) { DeliverDueReleases(); }

// Wakes the delivery when the next held release is due; stops it when none
// is held.
static void ArmReleaseTimer(DWORD now) {
    LONG due = NextReleaseDue(hookState, now, settings.releaseInterval);
    if (due < 0) {
        if (releaseTimer != 0) hookPlatform.killTimer(NULL, releaseTimer);
        releaseTimer = 0;
        return;
    }
    UINT elapse = due < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM : static_cast<UINT>(due);
    // With no window the id only names the timer to replace; the system
    // picks a new one when there is none.
    releaseTimer = hookPlatform.setTimer(NULL, releaseTimer, elapse, OnReleaseTimer);
}

static BOOL OnButtonDown(HookButton button, BYTE deviceOn, const MSLLHOOKSTRUCT& event) {
    BOOL clickFilter = deviceOn && settings.fixClick;
    // A held release is settled by the next press whatever the switches
    // say now, so that the press never overtakes it.
    if (!clickFilter && !hookState.held[button].held) return FALSE;
    DWORD now = hookPlatform.tickCount();
    LONG elapsed;
    switch (FilterPress(hookState, button, now, event.pt, clickFilter, settings.clickInterval,
                        settings.releaseInterval, &elapsed)) {
    case PRESS_PASS: return FALSE;
    case PRESS_CLICK_BOUNCE: DebugPrint("ClickTime:\t%d\n", elapsed); break;
    case PRESS_RELEASE_BOUNCE:
    case PRESS_AFTER_RELEASE: break;
    }
    ArmReleaseTimer(now);
    return TRUE;
}

static BOOL OnButtonUp(HookButton button, BYTE deviceOn, const MSLLHOOKSTRUCT& event) {
    if (!deviceOn || !settings.fixRelease) return FALSE;
    DWORD now = hookPlatform.tickCount();
    LONG elapsed;
    if (!HoldRelease(hookState, button, now, event.pt, settings.releaseInterval, &elapsed))
        return FALSE;
    DebugPrint("ReleaseTime:\t%d\n", elapsed);
    ArmReleaseTimer(now);
    return TRUE;
}

static const DWORD buttonUpFlags[BUTTON_COUNT] = {MOUSEEVENTF_LEFTUP, MOUSEEVENTF_RIGHTUP,
                                                  MOUSEEVENTF_MIDDLEUP};
static const DWORD buttonDownFlags[BUTTON_COUNT] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_RIGHTDOWN,
                                                    MOUSEEVENTF_MIDDLEDOWN};

// One injected mouse event at `pt`, marked as the program's own.  It moves
// the cursor there first only when it is elsewhere, so a release at rest
// makes no move.
static INPUT OwnMouseInput(DWORD buttonFlags, POINT pt, POINT& cursor) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = buttonFlags;
    input.mi.dwExtraInfo = OWN_INPUT_SIGNATURE;
    if (pt.x != cursor.x || pt.y != cursor.y) {
        input.mi.dwFlags |= MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
        input.mi.dx = AbsoluteCoordinate(pt.x, GetSystemMetrics(SM_XVIRTUALSCREEN),
                                         GetSystemMetrics(SM_CXVIRTUALSCREEN));
        input.mi.dy = AbsoluteCoordinate(pt.y, GetSystemMetrics(SM_YVIRTUALSCREEN),
                                         GetSystemMetrics(SM_CYVIRTUALSCREEN));
        cursor = pt;
    }
    return input;
}

// The release goes out where it came, and a press that waited behind it
// where that came; then the cursor goes back to where the user has it now.
static void SendHeldRelease(HookButton button, const HeldRelease& release) {
    POINT now = {0, 0};
    GetCursorPos(&now);
    POINT cursor = now;
    INPUT inputs[3];
    UINT count = 0;
    inputs[count++] = OwnMouseInput(buttonUpFlags[button], release.pt, cursor);
    if (release.pressWaits)
        inputs[count++] = OwnMouseInput(buttonDownFlags[button], release.pressPt, cursor);
    if (cursor.x != now.x || cursor.y != now.y) inputs[count++] = OwnMouseInput(0, now, cursor);
    hookPlatform.sendInput(count, inputs, sizeof(INPUT));
}

void DeliverDueReleases() {
    DWORD now = hookPlatform.tickCount();
    HookButton button;
    HeldRelease release;
    while (TakeDueRelease(hookState, now, settings.releaseInterval, &button, &release))
        SendHeldRelease(button, release);
    ArmReleaseTimer(now);
}

// The hook only decides here and hands the notch on: the worker sends the
// commands, which may wait for a slow target, and plays the tick.
static BOOL OnVolumeNotch(const MSLLHOOKSTRUCT& event, SHORT delta) {
    if (!NoteVolumeHotkey(volumeRun, hookPlatform.asyncKeyState(settings.volumeHotkey)))
        return FALSE;
    if (!settings.volumeControl || !IsPointAllowed(event.pt.x, event.pt.y)) return FALSE;
    // An event that completes no whole step is still taken: the hotkey with
    // the wheel means volume, never scrolling.
    VolumeNotchPlan plan = TakeVolumeNotch(volumeRun, hookPlatform.tickCount(), delta);
    if (plan.steps != 0) StepVolume(event.pt, plan.steps);
    // Alt or Win released after the notches must not open the target's menu
    // bar or the Start menu.
    if (plan.maskRelease) MaskHotkeyRelease(settings.volumeHotkey);
    return TRUE;
}

// The wheel and the tilt wheel each have their own memory in the filter.
// Only the wheel sets the volume; both follow the cursor.
static BOOL OnWheel(UINT message, WheelTrack& track, const MSLLHOOKSTRUCT& event) {
    SHORT delta = static_cast<SHORT>(HIWORD(event.mouseData));
    if (settings.fixScroll && WheelFilterSwallows(track, hookState.counts, hookPlatform.tickCount(),
                                                  delta, settings.scrollInterval))
        return TRUE;
    if (message == WM_MOUSEWHEEL && OnVolumeNotch(event, delta)) return TRUE;
    return settings.wheelPassthrough && !StepsAside(event.pt) &&
           ForwardWheel(message, event.pt, delta, LOWORD(event.mouseData));
}

LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    ++mouseHookEvents;  // proof of life for the watch
    if (!hookState.initialised) InitHookState(hookState, hookPlatform.tickCount());
    if (nCode != HC_ACTION) return hookPlatform.callNextHook(mouseHook, nCode, wParam, lParam);

    const MSLLHOOKSTRUCT& event = *reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
    // A held release delivered late, and the press that waited behind it:
    // already judged, so no filter and no gesture sees them again.
    if (event.dwExtraInfo == OWN_INPUT_SIGNATURE)
        return hookPlatform.callNextHook(mouseHook, nCode, wParam, lParam);
    BOOL swallow = FALSE;
    switch (wParam) {
    case WM_MOUSEMOVE: swallow = OnMouseMove(event); break;
    case WM_LBUTTONDOWN: swallow = OnButtonDown(BUTTON_LEFT, settings.deviceLeft, event); break;
    case WM_LBUTTONUP: swallow = OnButtonUp(BUTTON_LEFT, settings.deviceLeft, event); break;
    case WM_RBUTTONDOWN:
        swallow = OnGesturePress(event) || OnButtonDown(BUTTON_RIGHT, settings.deviceRight, event);
        break;
    case WM_RBUTTONUP: swallow = OnGestureRelease(event) || OnButtonUp(BUTTON_RIGHT, settings.deviceRight, event); break;
    case WM_MBUTTONDOWN: swallow = OnButtonDown(BUTTON_MIDDLE, settings.deviceMiddle, event); break;
    case WM_MBUTTONUP: swallow = OnButtonUp(BUTTON_MIDDLE, settings.deviceMiddle, event); break;
    case WM_MOUSEWHEEL: swallow = OnWheel(WM_MOUSEWHEEL, hookState.wheel, event); break;
    case WM_MOUSEHWHEEL_: swallow = OnWheel(WM_MOUSEHWHEEL_, hookState.tilt, event); break;
    }
    return swallow ? 1 : hookPlatform.callNextHook(mouseHook, nCode, wParam, lParam);
}

BOOL InstallMouseHook(HINSTANCE instance) {
    hookInstance = instance;
    HHOOK fresh = SetWindowsHookExW(WH_MOUSE_LL, MouseHookProc, instance, 0);
    if (fresh == NULL) return FALSE;
    HHOOK old = mouseHook;
    mouseHook = fresh;
    if (old != NULL) UnhookWindowsHookEx(old);
    return TRUE;
}

BOOL ReinstallMouseHook() { return InstallMouseHook(hookInstance); }
