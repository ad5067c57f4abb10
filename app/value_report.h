// Naming, once at start, the INI keys whose values did not read as numbers,
// with each value as it was typed: in a balloon of the tray icon, or in a
// message box when there is no icon.  Main thread only.
#pragma once

#include <windows.h>

// Reads the INI file's values as typed and keeps those that do not read as
// numbers.  Called before the first load, whose write-back of the switches
// puts 0 over a switch it could not read.
void NoteUnreadableValues();

// Names the values NoteUnreadableValues kept, if any, and forgets them: a
// warning balloon of `window`'s tray icon when the icon is shown, else a
// message box on a thread of its own, so that the start never waits for
// the user.  Called once the first load has added the icon.
void ReportUnreadableValues(HWND window);
