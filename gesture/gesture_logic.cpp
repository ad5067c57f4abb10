#include "gesture/gesture_logic.h"

#include <string.h>

#include "config/display_logic.h"

const WCHAR* const DirectionArrows[9] = {
    L"", L"\x2191", L"\x2192", L"\x2193", L"\x2190", L"\x2197", L"\x2198", L"\x2199", L"\x2196",
};

LONG ApproxDistance(POINT p, POINT q) {
    LONG dx = p.x - q.x, dy = p.y - q.y;
    float s = static_cast<float>(dx * dx + dy * dy);
    float h = 0.5f * s;
    LONG bits;
    memcpy(&bits, &s, sizeof bits);
    bits = 0x5F375A86 - (bits >> 1);
    float y0;
    memcpy(&y0, &bits, sizeof y0);
    // One Newton step, in double as the result is then rounded to float.
    float y1 = static_cast<float>(static_cast<double>(y0) *
                                  (1.5 - static_cast<double>(h) * y0 * y0));
    float r = s * y1;
    return r < 1.0f ? 0 : static_cast<LONG>(r);
}

Direction ClassifyDirection(POINT p, POINT q) {
    const float K = 2.414f;  // about 1 + sqrt(2): sectors of 45 degrees
    LONG dx = p.x - q.x, dy = p.y - q.y;
    LONG ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    if (ax > ay && static_cast<float>(ax) > K * static_cast<float>(ay))
        return dx >= 0 ? DIRECTION_RIGHT : DIRECTION_LEFT;
    if (ay > ax && static_cast<float>(ay) > K * static_cast<float>(ax))
        return dy > 0 ? DIRECTION_DOWN : DIRECTION_UP;
    if (dx >= 0) return dy <= 0 ? DIRECTION_UP_RIGHT : DIRECTION_DOWN_RIGHT;
    return dy >= 0 ? DIRECTION_DOWN_LEFT : DIRECTION_UP_LEFT;
}

GestureDistances GestureDistancesForDpi(UINT dpi) {
    GestureDistances distances = {ScaleForDpi(TRAIL_DISTANCE, dpi), ScaleForDpi(SAMPLE_DISTANCE, dpi)};
    return distances;
}

void StartGesture(GestureState& state, POINT point, DWORD now, UINT dpi) {
    state.active = 1;
    state.dpi = dpi;
    state.distances = GestureDistancesForDpi(dpi);
    state.startTick = now;
    state.lastPoint = point;
    memset(state.counts, 0, sizeof state.counts);
    state.text[0] = L'\0';
    state.lastDirection = DIRECTION_NONE;
}

void AppendPoint(TrailPoints& trail, POINT point) {
    if (trail.count < TRAIL_CAPACITY) trail.points[trail.count++] = point;
}

BOOL GestureOverBudget(const GestureState& state, DWORD now) {
    return now - state.startTick > GESTURE_BUDGET_MS;
}

// Appends an arrow if there is room; a 26th arrow and later ones are
// dropped, so the text keeps its first 25 (a gesture that long binds
// nothing in practice) and stays terminated.
static void AppendArrow(GestureState& state, INT direction) {
    INT length = lstrlenW(state.text);
    if (length + 1 >= GESTURE_TEXT_CAPACITY) return;
    state.text[length] = DirectionArrows[direction][0];
    state.text[length + 1] = L'\0';
}

UINT TrackMove(GestureState& state, POINT point, DWORD now, BOOL trailOn) {
    if (GestureOverBudget(state, now)) return TRACK_OVER_BUDGET;
    LONG distance = ApproxDistance(point, state.lastPoint);
    UINT result = 0;
    // Measured from the last sample, not from the last trail point.
    if (trailOn && distance > state.distances.trail) result |= TRACK_TRAIL_POINT;
    if (distance <= state.distances.sample) return result;  // slow moves accumulate

    result |= TRACK_SAMPLED;
    ++state.counts[ClassifyDirection(point, state.lastPoint) - 1];
    for (INT c = 1; c <= 8; ++c) {
        if (state.counts[c - 1] < ARROW_SAMPLES || c == state.lastDirection) continue;
        AppendArrow(state, c);
        state.lastDirection = c;
        memset(state.counts, 0, sizeof state.counts);
        result |= TRACK_ARROW;
    }
    state.lastPoint = point;
    return result;
}

void FinishGesture(GestureState& state, DWORD now) {
    if (GestureOverBudget(state, now)) state.text[0] = L'\0';
    state.active = 0;
}
