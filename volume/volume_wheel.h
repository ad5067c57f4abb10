// Volume commands from the wheel, and the watch that reports volume changes
// made by anything else.  Both run on the main thread.
#pragma once

#include <windows.h>
#include <mmsystem.h>

// How long the commands of one notch may wait for their target in all,
// however many they are and however slow it is.  A notch may hold the
// mouse hook 100 ms; the tick count that measures the wait moves in steps
// of up to 16 ms, and the exclusion test and the report need the rest.
enum { STEP_VOLUME_BUDGET_MS = 80 };

// Tick sound flags: the wheel restarts a tick still playing and skips it
// when the driver is busy; the watch leaves a playing sound alone.
enum : DWORD {
    WHEEL_TICK_FLAGS = SND_RESOURCE | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT,
    WATCH_TICK_FLAGS = SND_RESOURCE | SND_ASYNC | SND_NODEFAULT | SND_NOSTOP,
};

// How often the volume watch reads the master volume.
enum { VOLUME_WATCH_PERIOD_MS = 40 };

// The last reading the watch took; 0 also means none yet.  Main thread only.
extern INT lastKnownVolume;

// Where volume commands go when the window under the point would drop or
// ignore them (a program run as administrator, a modern app): a window of
// ours whose default handling passes them on to the shell.  Set once by the
// main window.
extern HWND volumeCommandFallback;

// `notches` whole notches of the wheel with the volume hotkey held at
// `point` (positive away from the user): sends volumeSteps volume commands
// per notch (up for a positive count, down otherwise) to the window under
// the point, each answered before the next and all within the budget, then,
// unless the watch is on, plays the tick and starts the indicator.
void StepVolume(POINT point, INT notches);

// The main window's WM_TIMER: with the timer of the volume watch, reads the
// master volume and reports a change.
void VolumeWatchTick(UINT_PTR timerId);
