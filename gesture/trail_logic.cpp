#include "gesture/trail_logic.h"

BOOL OverlayExpired(DWORD openTick, DWORD now) { return now - openTick > OVERLAY_LIFE_MS; }

INT HintFontHeight(INT logPixelsY) { return -(HINT_FONT_POINTS * logPixelsY) / 72; }

const WCHAR* HintFontFace(DWORD majorVersion) {
    return majorVersion >= 6 ? L"微软雅黑" : L"宋体";
}

float TrailPenWidth(UINT dpi) { return ScaleWidthForDpi(TRAIL_WIDTH, dpi); }

RECT OverlayRect(const RECT& virtualScreen, const MonitorGeometry* monitors, INT count) {
    if (virtualScreen.right > virtualScreen.left && virtualScreen.bottom > virtualScreen.top)
        return virtualScreen;
    return VirtualScreenOf(monitors, count);
}
