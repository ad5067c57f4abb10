#include "config/starter_bindings.h"

// Spelt here rather than taken from the gesture folder, which sits above
// this one; the unit tests hold the two names equal.
const WCHAR starterBindingSection[] = L"鼠标手势";

const StarterBinding starterBindings[] = {
    {L"←", L"按键:BrowserBack"},     // back, as a browser's own button
    {L"→", L"按键:BrowserForward"},  // forward
    {L"↑", L"4"},                    // maximise
    {L"↓", L"3"},                    // minimise
    {L"↓↑", L"5"},                   // restore
    {L"↑↓", L"按键:F5"},             // reload
};

const INT starterBindingCount = sizeof starterBindings / sizeof starterBindings[0];
