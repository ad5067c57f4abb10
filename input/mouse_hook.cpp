#include "input/mouse_hook.h"

#include "platform/debug_print.h"
#include "config/exclusion.h"
#include "config/settings.h"
#include "gesture/gesture_actions.h"
#include "gesture/gesture_tracker.h"
#include "input/hook_platform.h"
#include "input/hotkey_mask.h"
#include "input/wheel_forward.h"
#include "volume/volume_logic.h"
#include "volume/volume_wheel.h"

HookPlatform hookPlatform = {GetTickCount, GetAsyncKeyState, GetKeyState, CallNextHookEx};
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

static BOOL OnGesturePress(const MSLLHOOKSTRUCT& event) {
    if (!settings.mouseGesture || !KeyHeld(hookPlatform.asyncKeyState(settings.gestureHotkey)) ||
        !IsGesturePointAllowed(event.pt))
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

static BOOL OnButtonDown(HookButton button, BYTE deviceOn) {
    if (!deviceOn || !settings.fixClick) return FALSE;
    LONG elapsed;
    if (!ClickFilterSwallows(hookState, button, hookPlatform.tickCount(), settings.clickInterval,
                             &elapsed))
        return FALSE;
    DebugPrint("ClickTime:\t%d\n", elapsed);
    return TRUE;
}

static BOOL OnButtonUp(HookButton button, BYTE deviceOn) {
    if (!deviceOn || !settings.fixRelease) return FALSE;
    LONG elapsed;
    if (!ReleaseFilterSwallows(hookState, button, hookPlatform.tickCount(),
                               settings.releaseInterval, &elapsed))
        return FALSE;
    DebugPrint("ReleaseTime:\t%d\n", elapsed);
    return TRUE;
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

static BOOL OnMouseWheel(const MSLLHOOKSTRUCT& event) {
    SHORT delta = static_cast<SHORT>(HIWORD(event.mouseData));
    if (settings.fixScroll &&
        WheelFilterSwallows(hookState, hookPlatform.tickCount(), delta, settings.scrollInterval))
        return TRUE;
    if (OnVolumeNotch(event, delta)) return TRUE;
    return settings.wheelPassthrough && ForwardWheel(event.pt, delta, LOWORD(event.mouseData));
}

LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    ++mouseHookEvents;  // proof of life for the watch
    if (!hookState.initialised) InitHookState(hookState, hookPlatform.tickCount());
    if (nCode != HC_ACTION) return hookPlatform.callNextHook(mouseHook, nCode, wParam, lParam);

    const MSLLHOOKSTRUCT& event = *reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
    BOOL swallow = FALSE;
    switch (wParam) {
    case WM_MOUSEMOVE: swallow = OnMouseMove(event); break;
    case WM_LBUTTONDOWN: swallow = OnButtonDown(BUTTON_LEFT, settings.deviceLeft); break;
    case WM_LBUTTONUP: swallow = OnButtonUp(BUTTON_LEFT, settings.deviceLeft); break;
    case WM_RBUTTONDOWN:
        swallow = OnGesturePress(event) || OnButtonDown(BUTTON_RIGHT, settings.deviceRight);
        break;
    case WM_RBUTTONUP: swallow = OnGestureRelease(event) || OnButtonUp(BUTTON_RIGHT, settings.deviceRight); break;
    case WM_MOUSEWHEEL: swallow = OnMouseWheel(event); break;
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
