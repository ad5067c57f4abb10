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

// The volume watch's reading, for the main thread only: as GetMasterVolume,
// but the thread's COM apartment and the device enumerator are kept from
// one reading to the next (entering the apartment and creating the
// enumerator are most of a reading's cost).  The default playback endpoint
// is still asked for afresh every time, so a change of the default device
// is never missed.
INT ReadWatchVolume();

// Mixer 0's speakers volume: writes the percentage and returns TRUE, or
// returns FALSE and leaves `percent` as it was.
BOOL ReadVolumeMixer(INT& percent);
