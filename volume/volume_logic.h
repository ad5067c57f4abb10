// The decisions of the volume feature, apart from any window or device:
// the percentage arithmetic of both audio stacks, the watch's reporting
// rule, the level bar and the indicator's fade schedule.  Each takes its
// inputs (a reading, a tick) as arguments.
#pragma once

#include <windows.h>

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

// --- the volume watch -----------------------------------------------------

// One watch reading against the last one kept in `lastKnown`.  A kept 0
// stands for no reading yet, so the reading is only recorded; otherwise a
// different reading is recorded and TRUE says it is to be reported.
BOOL WatchReports(INT& lastKnown, INT reading);

// --- the indicator ----------------------------------------------------------

enum {
    OSD_SIZE = 250,            // window and canvas, pixels each way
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

// What one 40 ms timer tick asks of the window.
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
