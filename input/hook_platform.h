// The few platform calls of the hook path that a test cannot control on a
// real desktop: the tick count, the key states and the hand-over to the
// next hook.  They point at the real calls; tests and the benchmark point
// them elsewhere.
#pragma once

#include <windows.h>

struct HookPlatform {
    DWORD(WINAPI* tickCount)(void);
    SHORT(WINAPI* asyncKeyState)(int key);  // physical state now
    SHORT(WINAPI* keyState)(int key);       // as this thread's queue last saw it
    LRESULT(WINAPI* callNextHook)(HHOOK hook, int nCode, WPARAM wParam, LPARAM lParam);
};

extern HookPlatform hookPlatform;

inline BOOL KeyHeld(SHORT state) { return (state & 0x8000) != 0; }
