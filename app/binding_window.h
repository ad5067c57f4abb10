// The gesture bindings window: lists the bindings of section "鼠标手势" and
// of every program's section "鼠标手势:name.exe", records a gesture drawn
// with the gesture hotkey, and saves or deletes the binding of its arrows
// for every program or for one.  A modeless dialog on the main thread; at
// most one is open.
#pragma once

#include <windows.h>

extern HWND bindingWindow;  // the open window, or none; main thread only

// Opens the window, or brings the open one forward.
void ShowBindingWindow(HWND owner);

// Gives the open window its keyboard handling (Tab, Enter, Esc, mnemonics,
// and the key field's chords) for a message of the main loop.  TRUE when
// the message was handled.
BOOL IsBindingWindowMessage(MSG* message);

// The text of string resource `id` in the user's UI language.
void LoadText(UINT id, WCHAR* text, int capacity);

INT_PTR CALLBACK BindingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
