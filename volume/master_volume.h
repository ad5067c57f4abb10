// The master output volume as a percentage, read from scratch on every call
// from Core Audio (Windows 6 and later) or the legacy mixer (before it).
#pragma once

#include <windows.h>

// 0..100; 0 for a muted output and whenever the volume cannot be read.
// Callable from any thread: every reading has its own objects.
INT GetMasterVolume();

// Core Audio: writes the percentage, 0 when no default playback endpoint or
// its volume control can be had or a read fails.  Always TRUE.
BOOL ReadVolumeCoreAudio(INT& percent);

// Mixer 0's speakers volume: writes the percentage and returns TRUE, or
// returns FALSE and leaves `percent` as it was.
BOOL ReadVolumeMixer(INT& percent);
