// The few calls of the volume feature whose effect a test cannot control or
// see on a real machine: the clock of the indicator's fade, the master
// volume (which Wine holds fixed) and the tick sound.  They point at the
// real calls; tests and the benchmark point them elsewhere.
#pragma once

#include <windows.h>

struct VolumePlatform {
    DWORD(WINAPI* tickCount)(void);
    INT (*masterVolume)(void);  // the indicator's reading
    INT (*watchVolume)(void);   // the volume watch's reading (main thread)
    BOOL(WINAPI* playSound)(LPCWSTR sound, HMODULE module, DWORD flags);
};

extern VolumePlatform volumePlatform;
