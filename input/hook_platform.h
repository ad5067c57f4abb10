// The few platform calls of the hook path that a test cannot control on a
// real desktop: the tick count, the key states, the hand-over to the next
// hook and the late delivery of a held release.  They point at the real
// calls; tests and the benchmark point them elsewhere.
#pragma once

#include <windows.h>

struct HookPlatform {
    DWORD(WINAPI* tickCount)(void);
    SHORT(WINAPI* asyncKeyState)(int key);  // physical state now
    SHORT(WINAPI* keyState)(int key);       // as this thread's queue last saw it
    LRESULT(WINAPI* callNextHook)(HHOOK hook, int nCode, WPARAM wParam, LPARAM lParam);
    // The delivery of held releases: the timer that wakes it on the main
    // thread and the injection of the release.
    UINT_PTR(WINAPI* setTimer)(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
    BOOL(WINAPI* killTimer)(HWND window, UINT_PTR id);
    UINT(WINAPI* sendInput)(UINT count, LPINPUT inputs, int size);
};

extern HookPlatform hookPlatform;

inline BOOL KeyHeld(SHORT state) { return (state & 0x8000) != 0; }
