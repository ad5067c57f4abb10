#include "volume/volume_logic.h"

BOOL UsesCoreAudio(DWORD majorVersion) { return majorVersion >= 6; }

INT ScalarToPercent(float scalar) {
    // Widened before the product and truncated, never rounded: the level
    // the system's own volume panel shows for the same scalar.
    double percent = static_cast<double>(scalar) * 100.0;
    if (!(percent > 0.0)) return 0;  // also NaN
    if (percent >= 100.0) return 100;
    return static_cast<INT>(percent);
}

INT MixerToPercent(DWORD value, DWORD maximum) {
    if (maximum == 0) return 0;
    // 64 bits: a control whose range is wider than 16 bits would overflow
    // the product in 32.
    ULONGLONG percent = static_cast<ULONGLONG>(value) * 100 / maximum;
    return percent > 100 ? 100 : static_cast<INT>(percent);
}

DWORD MixerChannelsToAsk(DWORD lineChannels) {
    return lineChannels >= 1 && lineChannels <= MIXER_VALUE_SLOTS ? lineChannels : 1;
}

LPARAM VolumeCommandLParam(SHORT delta) {
    const WORD command = delta > 0 ? APPCOMMAND_VOLUME_UP : APPCOMMAND_VOLUME_DOWN;
    return MAKELPARAM(0, command | FAPPCOMMAND_KEY);
}

BOOL WatchReports(INT& lastKnown, INT reading) {
    if (lastKnown == 0) {
        lastKnown = reading;
        return FALSE;
    }
    if (reading == lastKnown) return FALSE;
    lastKnown = reading;
    return TRUE;
}

INT LevelSegments(INT volume) {
    // A negative reading cannot come from the readers; it shows no bar.
    if (volume <= 0) return 0;
    if (volume > 95) return OSD_SEGMENTS;
    return (16 * volume - 10) / 100 + 1;
}

POINT IndicatorOrigin(INT screenWidth, INT maximisedHeight, INT width, INT height) {
    POINT origin = {(screenWidth - width) / 2, (maximisedHeight - height) / 2};
    return origin;
}

OsdLayout OsdLayoutForDpi(UINT dpi) {
    OsdLayout layout;
    layout.size = ScaleForDpi(OSD_SIZE, dpi);
    layout.panel.left = ScaleForDpi(OSD_PANEL_X, dpi);
    layout.panel.top = ScaleForDpi(OSD_PANEL_Y, dpi);
    layout.panel.right = layout.panel.left + ScaleForDpi(OSD_PANEL_WIDTH, dpi);
    layout.panel.bottom = layout.panel.top + ScaleForDpi(OSD_PANEL_HEIGHT, dpi);
    for (INT k = 0; k < OSD_SEGMENTS; ++k)
        layout.segmentLeft[k] = ScaleForDpi(OSD_SEGMENT_X + OSD_SEGMENT_STEP * k, dpi);
    layout.segmentTop = ScaleForDpi(OSD_SEGMENT_Y, dpi);
    layout.segmentWidth = ScaleForDpi(OSD_SEGMENT_WIDTH, dpi);
    layout.segmentHeight = ScaleForDpi(OSD_SEGMENT_HEIGHT, dpi);
    return layout;
}

BOOL OsdUsesLargeArt(UINT dpi) { return dpi > BASE_DPI; }

IndicatorPlace PlaceIndicator(const MonitorGeometry* monitors, INT count, POINT pointer,
                              INT maximisedHeight) {
    IndicatorPlace place = {{0, 0, 0, 0}, BASE_DPI};
    INT at = MonitorAt(monitors, count, pointer);
    if (at < 0) return place;
    const MonitorGeometry& m = monitors[at];
    // The primary monitor's maximised height less its work area is the
    // frame's overhang at the primary's DPI.
    INT overhang = 0;
    for (INT i = 0; i < count; ++i) {
        if (!monitors[i].primary) continue;
        overhang = maximisedHeight - (monitors[i].work.bottom - monitors[i].work.top);
        if (monitors[i].dpi != 0 && m.dpi != monitors[i].dpi)
            overhang = MulDiv(overhang, m.dpi, monitors[i].dpi);
        break;
    }
    place.dpi = m.dpi;
    INT size = ScaleForDpi(OSD_SIZE, m.dpi);
    POINT origin = IndicatorOrigin(m.monitor.right - m.monitor.left,
                                   m.work.bottom - m.work.top + overhang, size, size);
    place.window.left = m.monitor.left + origin.x;
    place.window.top = m.monitor.top + origin.y;
    place.window.right = place.window.left + size;
    place.window.bottom = place.window.top + size;
    return place;
}

// The factors are the single-precision values nearest 1.2 and 1.1, and
// each step is computed in double and stored back in single precision, so
// the schedule is the same on every compiler: 40, 48, 57, 69, ... 247.
static const float FADE_IN = 1.2f;
static const float FADE_OUT = 1.1f;

void BeginOsdFade(OsdFade& fade, INT volume, DWORD now) {
    if (fade.opacity < OSD_START_OPACITY) fade.opacity = OSD_START_OPACITY;
    fade.rising = 1;
    fade.lastVolume = volume;
    fade.lastChangeTick = now;
}

UINT OsdFadeTick(OsdFade& fade, DWORD now, INT volume) {
    if (fade.rising) {
        fade.opacity = static_cast<float>(static_cast<double>(fade.opacity) * FADE_IN);
        if (fade.opacity > 255.0f) fade.opacity = 255.0f;
        UINT result = 0;
        if (volume != fade.lastVolume) {
            fade.lastVolume = volume;
            fade.lastChangeTick = now;
            result = OSD_REPAINT;
        } else if (fade.opacity != 255.0f) {
            result = OSD_REPAINT;
        }
        // Unsigned: the hold survives the wrap of the tick count.
        if (now - fade.lastChangeTick > OSD_HOLD_MS) fade.rising = 0;
        return result;
    }
    fade.opacity = static_cast<float>(static_cast<double>(fade.opacity) / FADE_OUT);
    // A change during the fade-out ends the indicator rather than bringing
    // it back; the next report starts a new one from this opacity.
    if (fade.opacity < OSD_CLOSE_OPACITY || volume != fade.lastVolume) return OSD_CLOSE;
    return OSD_REPAINT;
}

BYTE OsdAlpha(float opacity) {
    if (!(opacity > 0.0f)) return 0;
    if (opacity >= 255.0f) return 255;
    return static_cast<BYTE>(opacity);
}

INT VolumeWheelSteps(INT& remainder, SHORT delta) {
    if ((remainder > 0 && delta < 0) || (remainder < 0 && delta > 0)) remainder = 0;
    remainder += delta;
    INT steps = remainder / WHEEL_DELTA;  // truncated toward zero, both ways
    remainder -= steps * WHEEL_DELTA;
    return steps;
}

BOOL VolumeRunWatchesHotkey(const VolumeRun& run) { return run.open; }

BOOL NoteVolumeHotkey(VolumeRun& run, SHORT hotkeyState) {
    BOOL held = (hotkeyState & 0x8000) != 0;
    if (!held || (hotkeyState & 1) != 0) run.open = FALSE;
    return held;
}

VolumeNotchPlan TakeVolumeNotch(VolumeRun& run, DWORD now, SHORT delta) {
    VolumeNotchPlan plan;
    plan.maskRelease = !run.open || now - run.lastNotchTick > VOLUME_RUN_GAP_MS;
    if (plan.maskRelease) run.remainder = 0;
    plan.steps = VolumeWheelSteps(run.remainder, delta);
    run.open = TRUE;
    run.lastNotchTick = now;
    return plan;
}

UINT PlanOsdFrame(OsdShown& shown, INT volume, UINT dpi, BYTE alpha) {
    INT segments = LevelSegments(volume);
    BOOL waves = volume != 0;
    UINT plan = OSD_FRAME_NONE;
    if (!shown.composed || segments != shown.segments || waves != shown.waves || dpi != shown.dpi)
        plan = OSD_FRAME_COMPOSE;
    else if (alpha != shown.alpha)
        plan = OSD_FRAME_FADE;
    shown.composed = TRUE;
    shown.segments = segments;
    shown.waves = waves;
    shown.dpi = dpi;
    shown.alpha = alpha;
    return plan;
}
