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
