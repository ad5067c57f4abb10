// Gestures drawn as a hand draws them, reported as a mouse reports them:
// each stroke follows the minimum-jerk profile of human pointing (it starts
// and ends at rest, fastest halfway), bends in a slight arc, shakes by about
// half a pixel, and is read at the mouse's report rate in whole pixels.
// Deterministic for a seed, so a recognition rate is the same every run.
// Shared by the unit tests and the benchmark.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct MouseReport {
    DWORD ms;  // since the press
    POINT at;
};

struct DrawnGesture {
    std::wstring arrows;  // what the hand meant to draw
    POINT press;
    std::vector<MouseReport> reports;  // one per report that moved the pointer
    DWORD releaseMs;
};

struct CorpusCell {
    int reportRate;   // reports per second
    int speed;        // pixels per second, averaged over each stroke
};

// `count` gestures of one to three strokes in any of the eight directions
// (no two strokes in a row alike), each stroke 80-260 px at 96 dpi and the
// given speed, all within the 1.5 s budget (longer ones are drawn again).
// `scale` multiplies lengths and speed, as on a screen of scale * 96 dpi.
std::vector<DrawnGesture> DrawCorpus(CorpusCell cell, int count, unsigned seed, double scale = 1.0);

// The share of `gestures` whose recognition at `dpi` gives the arrows
// meant, with the tracker's own functions (trail off).  `failures`, when
// given, receives the index of each gesture that gave something else.
double RecognitionRate(const std::vector<DrawnGesture>& gestures, UINT dpi,
                       std::vector<int>* failures = nullptr);

// The arrows recognised for one gesture.
std::wstring Recognise(const DrawnGesture& gesture, UINT dpi);

// The cells of the recognition table: report rates down, speeds across.
extern const int corpusReportRates[3];
extern const int corpusSpeeds[4];
