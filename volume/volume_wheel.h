// Volume commands from the wheel, and the watch that reports volume changes
// made by anything else.  The mouse hook hands each notch to the volume
// worker, one thread of its own, which sends the commands and reports; the
// watch runs on the main thread.
#pragma once

#include <windows.h>
#include <mmsystem.h>

// How long the commands of one notch may wait for their target in all,
// however many they are and however slow it is.  The wait holds only the
// worker, never the mouse; the bound keeps a target that does not answer
// from holding up the notches behind it for long.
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
// main window before the hook is installed; the worker only reads it.
extern HWND volumeCommandFallback;

// One notch as the hook hands it over, with everything the worker needs
// taken at the moment of the decision: a reload of the settings while the
// notch waits changes nothing about it.
struct VolumeNotch {
    POINT point;      // where the wheel turned
    LPARAM command;   // WM_APPCOMMAND's lParam: volume up or down
    LONGLONG count;   // commands to send; none when 0 or less
    BYTE sound;       // play the tick afterwards
    BYTE osd;         // start the indicator afterwards
};

// The notches on their way from the hook to the worker, in order: a ring
// with one writer on each side, so neither ever waits for the other.  The
// hook fills the slot at `tail` and then moves `tail` on; the worker runs
// the notch at `head` and only then moves `head` on, so head == tail also
// means that every notch handed over has been dealt with.  One slot stays
// empty to tell a full ring from an empty one.
enum { VOLUME_QUEUE_SLOTS = 16 };

struct VolumeQueue {
    VolumeNotch slots[VOLUME_QUEUE_SLOTS];  // [head, tail) belong to the worker, the rest to the hook
    volatile LONG head;     // written by the worker only, interlocked
    volatile LONG tail;     // written by the hook only, interlocked
    volatile LONG dropped;  // notches given up on a full ring; interlocked, wraps
    HANDLE wake;            // auto-reset event the hook sets after each notch;
                            // made before the worker starts, never closed
    BOOL running;           // a worker was started; main thread only
};

extern VolumeQueue volumeQueue;

// Starts the volume worker, once: later calls do nothing.  Main thread
// only, never from the hook.  FALSE when it could not be started (a later
// call tries again).
BOOL StartVolumeWorker();

// `notches` whole notches of the wheel with the volume hotkey held at
// `point` (positive away from the user).  Called by the hook: it only
// hands the notch to the worker, which soon after sends volumeSteps volume
// commands per notch (up for a positive count, down otherwise) to the
// window under the point, each answered before the next and all within
// the budget, then, unless the watch is on, plays the tick and starts the
// indicator.  Allocates nothing and never waits.
void StepVolume(POINT point, INT notches);

// The worker's thread procedure: runs the notches of volumeQueue in the
// order they came, for the life of the process.
unsigned __stdcall VolumeWorkerThread(void* unused);

// The main window's WM_TIMER: with the timer of the volume watch, reads the
// master volume and reports a change.
void VolumeWatchTick(UINT_PTR timerId);
