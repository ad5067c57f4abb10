#include "volume/volume_wheel.h"

#include <mmsystem.h>

#include "config/settings.h"
#include "platform/full_screen.h"
#include "platform/thread_start.h"
#include "platform/window_reach.h"
#include "res/resource.h"
#include "volume/volume_logic.h"
#include "volume/volume_osd.h"
#include "volume/volume_platform.h"

INT lastKnownVolume = 0;
HWND volumeCommandFallback;
VolumeQueue volumeQueue;

static void PlayTick(DWORD flags) {
    volumePlatform.playSound(MAKEINTRESOURCEW(IDW_VOLUME_TICK), GetModuleHandleW(NULL), flags);
}

// An interlocked read: a full barrier, so the slots are read after the
// index that hands them over, never before.
// A Direct3D program in exclusive full screen would lose its screen to a
// window shown over it; the change is still heard by the tick.  Main
// thread: the state belongs to it.
static BOOL IndicatorMayShow() { return !(settings.fullScreenAside && fullScreen.direct3d); }

static LONG ReadIndex(volatile LONG& index) { return InterlockedCompareExchange(&index, 0, 0); }

static LONG NextSlot(LONG slot) { return (slot + 1) % VOLUME_QUEUE_SLOTS; }

BOOL StartVolumeWorker() {
    VolumeQueue& queue = volumeQueue;
    if (queue.running) return TRUE;
    if (queue.wake == NULL) queue.wake = CreateEventW(NULL, FALSE, FALSE, NULL);
    if (queue.wake == NULL || !StartWorkerThread(VolumeWorkerThread, NULL)) return FALSE;
    queue.running = TRUE;
    return TRUE;
}

void StepVolume(POINT point, INT notches) {
    VolumeQueue& queue = volumeQueue;
    const LONG tail = queue.tail;  // ours: only the hook writes it
    // A full ring is dropped, not merged.  It fills only while the worker
    // waits out a target that does not answer (fifteen notches are over a
    // second of waiting); a notch carried on behind them would change the
    // volume long after the user stopped turning, and the slot the worker
    // may be reading cannot be changed without a wait.  Without a worker
    // nobody would send it either.
    if (!queue.running || NextSlot(tail) == ReadIndex(queue.head)) {
        InterlockedIncrement(&queue.dropped);
        return;
    }
    VolumeNotch& notch = queue.slots[tail];
    notch.point = point;
    notch.command = VolumeCommandLParam(notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA);
    notch.count = static_cast<LONGLONG>(settings.volumeSteps) * (notches < 0 ? -notches : notches);
    // With the watch on, it reports the change at its next tick.
    notch.sound = !settings.volumeWatch && settings.volumeSound;
    notch.osd = !settings.volumeWatch && settings.volumeOsd && IndicatorMayShow();
    InterlockedExchange(&queue.tail, NextSlot(tail));
    SetEvent(queue.wake);  // signals and returns: never waits for the worker
}

// Sends the notch's commands.  Each is sent, not posted, so that it has
// been handled before the next one; the time limit keeps a target that
// does not answer from holding up the notches behind it.  Once a send runs
// out of time the target is taken as not answering and the rest of the
// notch is dropped.
static void SendVolumeCommands(const VolumeNotch& notch) {
    // The worker's own memory of whom our messages reach, for one notch: a
    // process is asked at most once per notch, and a program restarted at
    // another level is seen by the next.
    ReachMemory workerReach = {};
    const DWORD start = GetTickCount();
    for (LONGLONG i = 0; i < notch.count; ++i) {
        DWORD spent = GetTickCount() - start;
        if (spent >= STEP_VOLUME_BUDGET_MS) return;
        HWND target = WindowFromPoint(notch.point);  // the window there now
        if (target == NULL) continue;
        if (volumeCommandFallback != NULL && !OurMessagesReach(target, workerReach))
            target = volumeCommandFallback;
        DWORD_PTR result;
        if (!SendMessageTimeoutW(target, WM_APPCOMMAND, reinterpret_cast<WPARAM>(target),
                                 notch.command, SMTO_ABORTIFHUNG | SMTO_NORMAL,
                                 STEP_VOLUME_BUDGET_MS - spent, &result) &&
            GetLastError() == ERROR_TIMEOUT)
            return;
    }
}

// One notch: the commands, then the tick before the indicator.  The tick's
// first play loads the multimedia library, here on the worker.
static void RunVolumeNotch(const VolumeNotch& notch) {
    if (notch.count > 0) SendVolumeCommands(notch);
    if (notch.sound) PlayTick(WHEEL_TICK_FLAGS);
    if (notch.osd) StartVolumeOsd();
}

unsigned __stdcall VolumeWorkerThread(void*) {
    VolumeQueue& queue = volumeQueue;
    for (;;) {
        WaitForSingleObject(queue.wake, INFINITE);
        // One wake may stand for several notches, and a notch handed over
        // while the last one ran leaves the event set for one more look.
        for (LONG head = queue.head; head != ReadIndex(queue.tail); head = NextSlot(head)) {
            VolumeNotch notch = queue.slots[head];
            RunVolumeNotch(notch);
            InterlockedExchange(&queue.head, NextSlot(head));
        }
    }
}

void VolumeWatchTick(UINT_PTR timerId) {
    if (!settings.volumeControl) return;  // the timer may still run
    if (timerId != VOLUME_WATCH_TIMER) return;
    if (!WatchReports(lastKnownVolume, volumePlatform.watchVolume())) return;
    if (settings.volumeOsd && IndicatorMayShow()) StartVolumeOsd();
    if (settings.volumeSound) PlayTick(WATCH_TICK_FLAGS);
}
