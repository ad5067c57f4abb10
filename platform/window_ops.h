// Window queries that the hook, the gesture actions and the exclusion test
// share.
#pragma once

#include <windows.h>

// The window itself when it has no parent, else its top-level ancestor.
HWND TopLevelWindow(HWND window);

// Clears the `remove` bits, then sets the `add` bits of the window's
// extended style (one read and one rewrite of GWL_EXSTYLE).
void ChangeExStyle(HWND window, LONG remove, LONG add);

// Changes the window's place in the z-order alone, without moving, sizing
// or activating it: SetWindowPos with the flags 0x613.
void SetZOrderOnly(HWND window, HWND insertAfter);

// Puts the window on top of the topmost windows (SetZOrderOnly with
// HWND_TOPMOST).
void RaiseAboveTopmost(HWND window);

// Runs dialog template `id` of the program on this thread until the dialog
// ends, as a window that never takes the focus and has no taskbar button:
// it is created hidden, owned by a hidden window of this thread, and only
// ever shown without activation by its own procedure, with a message loop
// of this thread's own.  (A modal dialog box shows and activates its window
// when its loop first runs out of messages.)
void RunQuietDialog(WORD id, DLGPROC proc);

// Ends a dialog that RunQuietDialog runs: destroys the window and ends the
// loop.
void EndQuietDialog(HWND dialog);
