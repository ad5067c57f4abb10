#include "gesture/gesture_logic.h"

#include <string.h>

#include "platform/display_logic.h"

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
    // 0 stands for no gesture (a trail whose gesture ended), so the count
    // skips it when it wraps.
    state.number = state.number + 1 != 0 ? state.number + 1 : 1;
    state.active = 1;
    state.dpi = dpi;
    state.distances = GestureDistancesForDpi(dpi);
    state.startTick = now;
    state.lastPoint = point;
    state.movePoint = point;
    memset(state.counts, 0, sizeof state.counts);
    state.text[0] = L'\0';
    state.lastDirection = DIRECTION_NONE;
    state.sampleDirection = DIRECTION_NONE;
    state.held.direction = DIRECTION_NONE;
}

LONG StepsSpanned(POINT p, POINT q, LONG step) {
    // Far beyond any arrow; keeps the squares within 32 bits.
    const LONG LIMIT = 16383;
    LONG dx = p.x - q.x, dy = p.y - q.y;
    dx = dx > LIMIT ? LIMIT : (dx < -LIMIT ? -LIMIT : dx);
    dy = dy > LIMIT ? LIMIT : (dy < -LIMIT ? -LIMIT : dy);
    POINT clamped = {q.x + dx, q.y + dy};
    LONG squared = dx * dx + dy * dy;
    // The estimate is within a pixel or two of the true distance; the
    // squares settle the whole steps exactly.
    LONG steps = (ApproxDistance(clamped, q) + 1) / step;
    while ((steps + 1) * step * (steps + 1) * step <= squared) ++steps;
    while (steps > 0 && steps * step * steps * step > squared) --steps;
    return steps < 1 ? 1 : steps;
}

// Each direction's angle in eighths of a turn, clockwise from right (y
// grows downwards), and its unit vector.
static const INT directionEighths[9] = {0, 6, 0, 2, 4, 7, 1, 3, 5};
static const float SQRT_HALF = 0.70710678f;
static const float directionVectors[9][2] = {
    {0, 0},  {0, -1}, {1, 0},  {0, 1}, {-1, 0},
    {SQRT_HALF, -SQRT_HALF}, {SQRT_HALF, SQRT_HALF}, {-SQRT_HALF, SQRT_HALF}, {-SQRT_HALF, -SQRT_HALF},
};

// The turn from direction `from` to `to` in eighths, -3..4 (4: opposite).
static INT TurnEighths(INT from, INT to) {
    INT turn = (directionEighths[to] - directionEighths[from] + 8) % 8;
    return turn > 4 ? turn - 8 : turn;
}

BOOL DirectionBetween(INT d, INT from, INT to) {
    INT whole = TurnEighths(from, to), part = TurnEighths(from, d);
    if (whole == 4 || whole == 0) return FALSE;
    return whole > 0 ? (part > 0 && part < whole) : (part < 0 && part > whole);
}

void SplitAlong(POINT move, INT a, INT b, LONG step, LONG& stepsA, LONG& stepsB) {
    const float* u = directionVectors[a];
    const float* v = directionVectors[b];
    float x = static_cast<float>(move.x), y = static_cast<float>(move.y);
    float det = u[0] * v[1] - u[1] * v[0];
    float alongA = (x * v[1] - y * v[0]) / det;
    float alongB = (u[0] * y - u[1] * x) / det;
    stepsA = alongA > 0 ? static_cast<LONG>(alongA / step) : 0;
    stepsB = alongB > 0 ? static_cast<LONG>(alongB / step) : 0;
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

// Adds `weight` samples of `direction`; the first direction (by code) that
// then has nine and is not the last arrow becomes the next arrow, and all
// counts start again.
static UINT CountSamples(GestureState& state, INT direction, LONG weight) {
    if (weight <= 0) return 0;
    state.counts[direction - 1] += weight;
    for (INT c = 1; c <= 8; ++c) {
        if (state.counts[c - 1] < ARROW_SAMPLES || c == state.lastDirection) continue;
        AppendArrow(state, c);
        state.lastDirection = c;
        memset(state.counts, 0, sizeof state.counts);
        return TRACK_ARROW;
    }
    return 0;
}

// Counts the held move now that the direction of the sample after it is
// known (`next`, 0 at the release).  Only a move that stands apart from the
// samples on both sides is cut down: where it lies between them it was a
// corner crossed in one report, and its parts go to the two strokes; else
// it counts once, as a short move would, so its length completes no arrow.
static UINT CountHeld(GestureState& state, INT next) {
    HeldSample held = state.held;
    state.held.direction = DIRECTION_NONE;
    if (held.direction == DIRECTION_NONE) return 0;
    if (next == DIRECTION_NONE || next == held.direction)
        return CountSamples(state, held.direction, held.weight);
    if (DirectionBetween(held.direction, held.previous, next)) {
        LONG before, after;
        SplitAlong(held.vector, held.previous, next, state.distances.sample + 1, before, after);
        return CountSamples(state, held.previous, before) | CountSamples(state, next, after);
    }
    return CountSamples(state, held.direction, 1);
}

UINT TrackMove(GestureState& state, POINT point, DWORD now, BOOL trailOn) {
    if (GestureOverBudget(state, now)) return TRACK_OVER_BUDGET;
    POINT moveStart = state.movePoint;
    state.movePoint = point;
    LONG distance = ApproxDistance(point, state.lastPoint);
    UINT result = 0;
    // Measured from the last sample, not from the last trail point.
    if (trailOn && distance > state.distances.trail) result |= TRACK_TRAIL_POINT;
    if (distance <= state.distances.sample) return result;  // slow moves accumulate

    result |= TRACK_SAMPLED;
    INT direction = ClassifyDirection(point, state.lastPoint);
    LONG weight = StepsSpanned(point, moveStart, state.distances.sample + 1);
    result |= CountHeld(state, direction);
    if (weight > 1 && state.sampleDirection != DIRECTION_NONE && direction != state.sampleDirection) {
        HeldSample held = {direction, state.sampleDirection, weight,
                           {point.x - state.lastPoint.x, point.y - state.lastPoint.y}};
        state.held = held;
    } else {
        result |= CountSamples(state, direction, weight);
    }
    state.sampleDirection = direction;
    state.lastPoint = point;
    return result;
}

void FinishGesture(GestureState& state, DWORD now) {
    if (GestureOverBudget(state, now)) {
        state.text[0] = L'\0';
    } else {
        CountHeld(state, DIRECTION_NONE);
    }
    state.held.direction = DIRECTION_NONE;
    state.active = 0;
}
