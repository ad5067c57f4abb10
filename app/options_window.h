// The settings window: every setting of the INI file in groups, the
// exclusion list with a chooser of the programs open now, and OK, Cancel
// and Apply.  A modeless dialog on the main thread; at most one is open.
#pragma once

#include <windows.h>

extern HWND optionsWindow;  // the open window, or none; main thread only

// Opens the window, its form read from the INI file, or brings the open
// one forward.  `owner` is the main window, whose settings an OK or Apply
// applies.
void ShowOptionsWindow(HWND owner);

// Gives the open window its keyboard handling (Tab, Enter, Esc,
// mnemonics) for a message of the main loop.  TRUE when handled.
BOOL IsOptionsWindowMessage(MSG* message);

INT_PTR CALLBACK OptionsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
