#include "tests/corpus/stroke_corpus.h"

#include <math.h>

#include <random>

#include "gesture/gesture_logic.h"

const int corpusReportRates[3] = {125, 500, 1000};
const int corpusSpeeds[4] = {400, 800, 1600, 3200};

namespace {

const double PI = 3.14159265358979323846;

// Uniform in [0, 1) from the generator's raw output, so the corpus does not
// depend on how a library shapes its distributions.
double Uniform(std::mt19937& rng) { return rng() / 4294967296.0; }

double Gaussian(std::mt19937& rng) {
    double u = 1.0 - Uniform(rng), v = Uniform(rng);
    return sqrt(-2.0 * log(u)) * cos(2.0 * PI * v);
}

// Screen angle of each direction code, y growing downwards.
double DirectionAngle(int code) {
    static const double degrees[9] = {0, -90, 0, 90, 180, -45, 45, 135, -135};
    return degrees[code] * PI / 180.0;
}

struct Stroke {
    double x0, y0;     // where it starts
    double dx, dy;     // the chord
    double sagitta;    // the arc's bulge at its middle, signed, in pixels
    double seconds;
};

// Minimum-jerk progress along a stroke at time fraction t.
double MinimumJerk(double t) { return t * t * t * (10.0 + t * (-15.0 + 6.0 * t)); }

void StrokePosition(const Stroke& s, double t, double& x, double& y) {
    double u = MinimumJerk(t);
    double length = sqrt(s.dx * s.dx + s.dy * s.dy);
    double bulge = s.sagitta * 4.0 * u * (1.0 - u);
    x = s.x0 + s.dx * u - s.dy / length * bulge;
    y = s.y0 + s.dy * u + s.dx / length * bulge;
}

LONG Round(double v) { return static_cast<LONG>(floor(v + 0.5)); }

DrawnGesture DrawOne(std::mt19937& rng, CorpusCell cell, double scale) {
    DrawnGesture gesture;
    int strokeCount = 1 + static_cast<int>(Uniform(rng) * 3);
    std::vector<Stroke> strokes;
    double x = 600 * scale, y = 500 * scale, total = 0;
    int previous = 0;
    for (int i = 0; i < strokeCount; ++i) {
        int code;
        do code = 1 + static_cast<int>(Uniform(rng) * 8); while (code == previous);
        previous = code;
        gesture.arrows += DirectionArrows[code][0];
        double length = (80 + Uniform(rng) * 180) * scale;
        Stroke s = {x, y, length * cos(DirectionAngle(code)), length * sin(DirectionAngle(code)),
                    (Uniform(rng) * 2 - 1) * 0.06 * length, length / (cell.speed * scale)};
        strokes.push_back(s);
        x += s.dx;
        y += s.dy;
        total += s.seconds;
    }
    gesture.press = POINT{Round(strokes[0].x0), Round(strokes[0].y0)};
    gesture.releaseMs = static_cast<DWORD>(ceil(total * 1000.0));
    // The first report comes at a random point of the mouse's cycle.
    double period = 1.0 / cell.reportRate;
    POINT last = gesture.press;
    size_t current = 0;
    double strokeStart = 0;
    for (double t = Uniform(rng) * period; t < total; t += period) {
        while (current + 1 < strokes.size() && t >= strokeStart + strokes[current].seconds) {
            strokeStart += strokes[current].seconds;
            ++current;
        }
        const Stroke& s = strokes[current];
        double fraction = (t - strokeStart) / s.seconds;
        StrokePosition(s, fraction > 1.0 ? 1.0 : fraction, x, y);
        POINT at = {Round(x + 0.5 * Gaussian(rng)), Round(y + 0.5 * Gaussian(rng))};
        if (at.x == last.x && at.y == last.y) continue;  // a mouse reports only motion
        gesture.reports.push_back(MouseReport{static_cast<DWORD>(t * 1000.0), at});
        last = at;
    }
    // The hand comes to rest at the end before letting go.
    const Stroke& end = strokes.back();
    POINT rest = {Round(end.x0 + end.dx), Round(end.y0 + end.dy)};
    if (rest.x != last.x || rest.y != last.y)
        gesture.reports.push_back(MouseReport{gesture.releaseMs, rest});
    return gesture;
}

}  // namespace

std::vector<DrawnGesture> DrawCorpus(CorpusCell cell, int count, unsigned seed, double scale) {
    std::mt19937 rng(seed);
    std::vector<DrawnGesture> corpus;
    while (static_cast<int>(corpus.size()) < count) {
        DrawnGesture gesture = DrawOne(rng, cell, scale);
        if (gesture.releaseMs <= GESTURE_BUDGET_MS) corpus.push_back(gesture);
    }
    return corpus;
}

std::wstring Recognise(const DrawnGesture& gesture, UINT dpi) {
    static GestureState state;
    const DWORD pressTick = 100000;
    StartGesture(state, gesture.press, pressTick, dpi);
    for (const MouseReport& report : gesture.reports)
        TrackMove(state, report.at, pressTick + report.ms, FALSE);
    FinishGesture(state, pressTick + gesture.releaseMs);
    return state.text;
}

double RecognitionRate(const std::vector<DrawnGesture>& gestures, UINT dpi,
                       std::vector<int>* failures) {
    int right = 0;
    for (size_t i = 0; i < gestures.size(); ++i) {
        if (Recognise(gestures[i], dpi) == gestures[i].arrows)
            ++right;
        else if (failures != nullptr)
            failures->push_back(static_cast<int>(i));
    }
    return gestures.empty() ? 1.0 : static_cast<double>(right) / gestures.size();
}
