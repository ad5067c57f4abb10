// How often a gesture drawn by hand is read as the arrows meant, by mouse
// report rate and hand speed: the corpus of the unit tests (strokes with
// the minimum-jerk profile, a slight arc and half a pixel of shake, 80-260
// px, one to three strokes in any direction), larger here.  Prints the
// table at 96 dpi and, for the same strokes drawn twice as large and fast,
// at 192 dpi, and under each table whether its lowest cell met the goal.
//   gesturebench [quick]   quick: fewer gestures per cell, to check it runs
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "tests/corpus/stroke_corpus.h"

static const double goalPercent = 99.0;  // in every cell

static void PrintTable(int gestures, UINT dpi) {
    double lowest = 101;
    int lowestRate = 0, lowestSpeed = 0;
    printf("%u dpi, %d gestures per cell    ", dpi, gestures);
    for (int speed : corpusSpeeds) printf("%8d px/s", speed);
    printf("\n");
    for (int rate : corpusReportRates) {
        printf("  %4d Hz%25s", rate, "");
        for (int speed : corpusSpeeds) {
            std::vector<DrawnGesture> corpus =
                DrawCorpus(CorpusCell{rate, speed}, gestures, 1000u * rate + speed, dpi / 96.0);
            double percent = 100.0 * RecognitionRate(corpus, dpi);
            printf("%12.1f %%", percent);
            if (percent < lowest) {
                lowest = percent;
                lowestRate = rate;
                lowestSpeed = speed;
            }
        }
        printf("\n");
    }
    printf("%u dpi: lowest cell %.2f %% (%d Hz, %d px/s) of at least %.0f %%: goal %s\n", dpi,
           lowest, lowestRate, lowestSpeed, goalPercent, lowest >= goalPercent ? "met" : "missed");
}

int main(int argc, char** argv) {
    bool quick = argc > 1 && strcmp(argv[1], "quick") == 0;
    int gestures = quick ? 200 : 4000;
    PrintTable(gestures, 96);
    PrintTable(gestures, 192);
    return 0;
}
