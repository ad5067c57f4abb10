#include "platform/display_logic.h"

UINT ResolveDpi(UINT monitorDpi, UINT screenDpi) {
    if (monitorDpi != 0) return monitorDpi;
    if (screenDpi != 0) return screenDpi;
    return BASE_DPI;
}

INT ScaleForDpi(INT pixels, UINT dpi) {
    // In 64 bits: the product of a large length and a large DPI overflows 32.
    LONGLONG scaled = static_cast<LONGLONG>(pixels) * dpi;
    LONGLONG half = BASE_DPI / 2;
    return static_cast<INT>(scaled >= 0 ? (scaled + half) / BASE_DPI : (scaled - half) / BASE_DPI);
}

float ScaleWidthForDpi(float width, UINT dpi) {
    return static_cast<float>(static_cast<double>(width) * dpi / BASE_DPI);
}

// Squared distance from `point` to the nearest pixel of `rect`, 0 inside.
static LONGLONG DistanceSquared(const RECT& rect, POINT point) {
    LONGLONG dx = point.x < rect.left ? rect.left - point.x
                  : point.x >= rect.right ? point.x - (rect.right - 1) : 0;
    LONGLONG dy = point.y < rect.top ? rect.top - point.y
                  : point.y >= rect.bottom ? point.y - (rect.bottom - 1) : 0;
    return dx * dx + dy * dy;
}

INT MonitorAt(const MonitorGeometry* monitors, INT count, POINT point) {
    INT best = -1;
    LONGLONG bestDistance = 0;
    for (INT i = 0; i < count; ++i) {
        LONGLONG distance = DistanceSquared(monitors[i].monitor, point);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

RECT VirtualScreenOf(const MonitorGeometry* monitors, INT count) {
    RECT bounds = {0, 0, 0, 0};
    for (INT i = 0; i < count; ++i) {
        const RECT& m = monitors[i].monitor;
        if (i == 0) {
            bounds = m;
            continue;
        }
        if (m.left < bounds.left) bounds.left = m.left;
        if (m.top < bounds.top) bounds.top = m.top;
        if (m.right > bounds.right) bounds.right = m.right;
        if (m.bottom > bounds.bottom) bounds.bottom = m.bottom;
    }
    return bounds;
}

POINT ToWindowPoint(POINT screen, const RECT& window) {
    POINT client = {screen.x - window.left, screen.y - window.top};
    return client;
}
