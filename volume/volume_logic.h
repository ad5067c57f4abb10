// The decisions of the volume feature, apart from any window or device:
// the percentage arithmetic of both audio stacks, the watch's reporting
// rule, the level bar and the indicator's fade schedule.  Each takes its
// inputs (a reading, a tick) as arguments.
#pragma once

#include <windows.h>

#include "platform/display_logic.h"

// --- master volume ---------------------------------------------------------

// Windows 6 (Vista) and later have Core Audio; before it, the mixer.
BOOL UsesCoreAudio(DWORD majorVersion);

// The endpoint's scalar (0.0 to 1.0) as a percentage, truncated: the
// single-precision value nearest 0.57 gives 56.  Out-of-range or NaN
// scalars answer 0 or 100.
INT ScalarToPercent(float scalar);

// A mixer control value as a percentage of the control's maximum,
// truncated: 32767 of 65535 gives 49.  A maximum of 0 answers 0.
INT MixerToPercent(DWORD value, DWORD maximum);

// How many channel values to ask the mixer for, given the line's channel
// count: the value array holds two, so a line with more channels (or a
// line that reports none) is read as one uniform value.
enum { MIXER_VALUE_SLOTS = 2 };
DWORD MixerChannelsToAsk(DWORD lineChannels);

// --- the volume wheel --------------------------------------------------------

// WM_APPCOMMAND's lParam for one notch: volume up for a delta above 0,
// down for 0 or less; no device bits, no keys.
LPARAM VolumeCommandLParam(SHORT delta);

// The volume moves one step per 120 of wheel delta, whatever the wheel: an
// ordinary notch is one step, a touchpad's swipe of many small deltas as
// many steps as the notches it adds up to.  `remainder` carries the delta
// of the run that made no whole step yet; a change of direction drops it,
// and so does the caller at the end of a run.  Returns the whole steps this
// event completes, positive away from the user.
INT VolumeWheelSteps(INT& remainder, SHORT delta);

// The release of the volume hotkey is masked once per run of notches.  A
// run ends when the hotkey is seen up or pressed anew (the low bit of the
// async key state), or after a pause of more than VOLUME_RUN_GAP_MS
// between notches: a release and a new press without any mouse event in
// between are otherwise invisible to the hook (Wine does not report the
// low bit), and a mask too many is harmless.  The run also carries the
// wheel delta that has not yet made a whole step.
enum { VOLUME_RUN_GAP_MS = 100 };

struct VolumeRun {
    BOOL open;
    DWORD lastNotchTick;  // of the run's last notch
    INT remainder;        // delta of the run that made no whole step yet
};

// What the hook does with a notch the volume wheel takes.
struct VolumeNotchPlan {
    INT steps;         // whole steps to hand to the worker; 0 hands nothing
    BOOL maskRelease;  // the notch opens a run: mask the hotkey's release
};

// Whether a mouse event that is no notch needs to ask for the hotkey's
// state: only while a run is open, so that an ordinary move costs no key
// query.
BOOL VolumeRunWatchesHotkey(const VolumeRun& run);

// Notes the hotkey's async state (as GetAsyncKeyState gives it): a key up
// or pressed anew ends the run.  TRUE while the key is held.
BOOL NoteVolumeHotkey(VolumeRun& run, SHORT hotkeyState);

// A notch of `delta` at `now` that the volume wheel takes.  A notch that
// opens a run starts from no remainder and asks for the mask.  The tick
// count is compared unsigned, so a run survives its wrap.
VolumeNotchPlan TakeVolumeNotch(VolumeRun& run, DWORD now, SHORT delta);

// --- the volume watch -----------------------------------------------------

// One watch reading against the last one kept in `lastKnown`.  A kept 0
// stands for no reading yet, so the reading is only recorded; otherwise a
// different reading is recorded and TRUE says it is to be reported.
BOOL WatchReports(INT& lastKnown, INT reading);

// --- the indicator ----------------------------------------------------------

// Sizes and places in pixels at 96 dpi; OsdLayoutForDpi scales them.
enum {
    OSD_SIZE = 250,            // window and canvas, pixels each way
    OSD_PANEL_WIDTH = 211,     // the panel image at 96 dpi
    OSD_PANEL_HEIGHT = 206,
    OSD_SEGMENT_WIDTH = 9,     // one segment image at 96 dpi
    OSD_SEGMENT_HEIGHT = 13,
    OSD_PANEL_X = 10,          // where the loudspeaker panel goes
    OSD_PANEL_Y = 10,
    OSD_SEGMENT_X = 43,        // first level segment
    OSD_SEGMENT_Y = 175,
    OSD_SEGMENT_STEP = 9,      // segments sit side by side
    OSD_SEGMENTS = 16,
    OSD_HOLD_MS = 2000,        // still volume this long starts the fade-out
    OSD_START_OPACITY = 40,    // the faintest the indicator starts at
    OSD_CLOSE_OPACITY = 10,    // the fade-out closes below this
};

// Bar segments for a volume percentage: 0 for 0, 16 above 95.
INT LevelSegments(INT volume);

// Top-left corner of the indicator: centred across the screen, and down
// the height of a maximised window (so it clears the taskbar).
POINT IndicatorOrigin(INT screenWidth, INT maximisedHeight, INT width, INT height);

// Where everything of one frame goes at a DPI, each length and corner of
// the 96-dpi layout scaled and rounded on its own.
struct OsdLayout {
    INT size;                        // window and canvas, each way
    RECT panel;                      // the panel image
    INT segmentLeft[OSD_SEGMENTS];   // segment k's left edge
    INT segmentTop;
    INT segmentWidth, segmentHeight;
};
OsdLayout OsdLayoutForDpi(UINT dpi);

// The images come at two scales: drawn for 96 dpi and for 192.  Above 96
// dpi the larger set is drawn, scaled down (or, above 192, up) with
// high-quality interpolation; at 96 and 192 each image lands pixel for
// pixel.
BOOL OsdUsesLargeArt(UINT dpi);

// Where an indicator opens on a desk of `count` monitors: on the monitor
// under `pointer` (the nearest one when none is), at that monitor's DPI,
// centred across its width and down the height of a window maximised on it.
// `maximisedHeight` is that height on the primary monitor (SM_CYMAXIMIZED);
// a maximised window overhangs its work area by its frame, and that frame
// grows with the monitor's DPI.  With one monitor this is IndicatorOrigin
// at the scaled size.
struct IndicatorPlace {
    RECT window;
    UINT dpi;
};
IndicatorPlace PlaceIndicator(const MonitorGeometry* monitors, INT count, POINT pointer,
                              INT maximisedHeight);

// The fade of one indicator.  `opacity` carries over from one indicator
// to the next.
struct OsdFade {
    float opacity;          // constant alpha, 0..255
    BYTE rising;            // 1 fading in or holding, 0 fading out
    INT lastVolume;         // the reading the last tick saw
    DWORD lastChangeTick;   // the start, or the last change seen
};

// A new indicator starts from the opacity the last one left, at least 40.
void BeginOsdFade(OsdFade& fade, INT volume, DWORD now);

// The period of the fade's timer.
enum { OSD_FADE_PERIOD_MS = 40 };

// What one timer tick asks of the window.
enum { OSD_REPAINT = 1, OSD_CLOSE = 2 };

// Advances the fade by one tick with the current tick count and volume.
// Rising: opacity grows by 1.2 to 255; a change of volume re-arms the hold;
// a repaint is asked for on a change, or while opacity is below 255; more
// than 2000 ms after the last change the fade turns.  Falling: opacity
// shrinks by 1.1 and each tick repaints, until opacity drops below 10 or
// the volume changes: then the indicator closes and shows nothing more.
UINT OsdFadeTick(OsdFade& fade, DWORD now, INT volume);

// The constant alpha a frame is shown with: opacity truncated.
BYTE OsdAlpha(float opacity);

// What the indicator last put on screen.  Zero before the first frame.
struct OsdShown {
    BOOL composed;  // a picture is on screen
    INT segments;   // the level bar it shows
    BOOL waves;     // the panel with sound waves (volume above 0)
    UINT dpi;       // the scale it was drawn for
    BYTE alpha;     // the constant alpha it shows with
};

// What one repaint has to do.  A new picture (a level that shows
// differently, another DPI, or none yet) is composed and handed over
// whole; otherwise only a new constant alpha is handed over, the picture
// staying as it is; nothing when neither changed.
enum { OSD_FRAME_NONE = 0, OSD_FRAME_FADE = 1, OSD_FRAME_COMPOSE = 2 };

// Plans the repaint for a fresh volume reading at `dpi` with `alpha` and
// notes in `shown` what will then be on screen.
UINT PlanOsdFrame(OsdShown& shown, INT volume, UINT dpi, BYTE alpha);
