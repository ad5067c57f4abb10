// The gesture trail overlay: a topmost, layered window over every monitor
// on its own thread that draws the points of the gesture being made, with
// a hint tooltip, for at most 1500 ms.
#pragma once

#include <windows.h>

// 1 while no overlay thread runs.  Every starting thread tests and clears
// it in one atomic step; the running thread sets it back as it ends.
extern volatile BYTE overlayFree;

// Overlay thread only: 1 when a repaint may draw, 0 while one runs; the
// tick at which the open overlay initialised.
extern BYTE overlayReady;
extern DWORD overlayOpenTick;

// Overlay thread only: the open overlay's hint tooltip and the font made
// for it, both released when the overlay closes; none while no overlay is
// open.
extern HWND hintWindow;
extern HFONT hintFont;

// Starts the overlay's thread; does nothing when an overlay is open.
void StartTrailOverlay();

// Thread procedure: runs the overlay (dialog template 108) on this thread
// until it ends, never activated and with no taskbar button, and trims the
// working set then.  The argument is ignored.
unsigned __stdcall TrailOverlayThread(void* unused);

INT_PTR CALLBACK TrailOverlayProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
