#include "gesture/trail_overlay.h"

// Placeholder until the overlay is drawn: no overlay opens.
void StartTrailOverlay() {}

unsigned __stdcall TrailOverlayThread(void*) { return 0; }

INT_PTR CALLBACK TrailOverlayProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
