// The gesture trail overlay: a topmost, layered window over every monitor
// on its own thread that draws the points of one gesture, with a hint
// tooltip, for at most 1500 ms.
#pragma once

#include <windows.h>

// 1 while no overlay thread runs.  Every starting thread tests and clears
// it in one interlocked exchange; the running thread sets it back as it
// ends.
extern volatile LONG overlayFree;

// Overlay thread only: 1 when a repaint may draw, 0 while one runs; the
// tick at which the open overlay initialised.
extern BYTE overlayReady;
extern DWORD overlayOpenTick;

// Overlay thread only: the open overlay's hint tooltip and the font made
// for it, both released when the overlay closes; none while no overlay is
// open.
extern HWND hintWindow;
extern HFONT hintFont;

// What the tracker asks of the overlay, from the mouse hook.  None of them
// waits for the overlay's thread: they post, or start a thread.
//
// Has the thread starter start an overlay thread for gesture `gesture`
// (GestureState::number).
// It opens an overlay once the one of an earlier gesture, which its end
// has asked to close, is gone, and gives up when its own gesture ends
// first or an overlay already draws it.
void StartTrailOverlay(DWORD gesture);
// Has the open overlay repaint its trail and show itself, never activated.
void ShowTrailOverlay();
// Asks the open overlay to close (WM_CLOSE, wParam 1).
void CloseTrailOverlay();

// The open overlay's window, or none.
HWND TrailOverlayWindow();

// Thread procedure: runs the overlay (dialog template 108) for the gesture
// whose number is the argument on this thread until it ends, never
// activated and with no taskbar button, and trims the working set then.
unsigned __stdcall TrailOverlayThread(void* gesture);

INT_PTR CALLBACK TrailOverlayProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
