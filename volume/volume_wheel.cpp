#include "volume/volume_wheel.h"

#include <mmsystem.h>

#include "config/settings.h"
#include "platform/window_reach.h"
#include "res/resource.h"
#include "volume/volume_logic.h"
#include "volume/volume_osd.h"
#include "volume/volume_platform.h"

INT lastKnownVolume = 0;
HWND volumeCommandFallback;

static void PlayTick(DWORD flags) {
    volumePlatform.playSound(MAKEINTRESOURCEW(IDW_VOLUME_TICK), GetModuleHandleW(NULL), flags);
}

// Sends the notch's commands.  Each is sent, not posted, so that it has
// been handled before the next one and before the hook goes on; the time
// limit keeps a target that does not answer from holding every mouse event
// of the desktop.  Once a send runs out of time the target is taken as not
// answering and the rest of the notch is dropped.
static void SendVolumeCommands(POINT point, INT notches, LONGLONG count) {
    const LPARAM command = VolumeCommandLParam(notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA);
    const DWORD start = GetTickCount();
    for (LONGLONG i = 0; i < count; ++i) {
        DWORD spent = GetTickCount() - start;
        if (spent >= STEP_VOLUME_BUDGET_MS) return;
        HWND target = WindowFromPoint(point);  // the window there now
        if (target == NULL) continue;
        if (volumeCommandFallback != NULL && !OurMessagesReach(target)) target = volumeCommandFallback;
        DWORD_PTR result;
        if (!SendMessageTimeoutW(target, WM_APPCOMMAND, reinterpret_cast<WPARAM>(target), command,
                                 SMTO_ABORTIFHUNG | SMTO_NORMAL, STEP_VOLUME_BUDGET_MS - spent,
                                 &result) &&
            GetLastError() == ERROR_TIMEOUT)
            return;
    }
}

void StepVolume(POINT point, INT notches) {
    LONGLONG count = static_cast<LONGLONG>(settings.volumeSteps) * (notches < 0 ? -notches : notches);
    if (count > 0) SendVolumeCommands(point, notches, count);
    if (settings.volumeWatch) return;  // the watch reports it at its next tick
    if (settings.volumeSound) PlayTick(WHEEL_TICK_FLAGS);
    if (settings.volumeOsd) StartVolumeOsd();
}

void VolumeWatchTick(UINT_PTR timerId) {
    if (!settings.volumeControl) return;  // the timer may still run
    if (timerId != VOLUME_WATCH_TIMER) return;
    if (!WatchReports(lastKnownVolume, volumePlatform.watchVolume())) return;
    if (settings.volumeOsd) StartVolumeOsd();
    if (settings.volumeSound) PlayTick(WATCH_TICK_FLAGS);
}
