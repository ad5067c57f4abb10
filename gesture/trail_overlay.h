// The gesture trail overlay: a full-screen, topmost, layered window on its
// own thread that draws the points of the gesture being made, with a hint
// tooltip, for at most 1500 ms.
#pragma once

#include <windows.h>

// Starts the overlay's thread; does nothing when an overlay is open.
void StartTrailOverlay();

// Thread procedure: runs the overlay as a modal dialog (template 108) and
// trims the working set when it ends.  The argument is ignored.
unsigned __stdcall TrailOverlayThread(void* unused);

INT_PTR CALLBACK TrailOverlayProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
