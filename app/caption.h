// The application's caption: class and title of the main window, tray tip
// and caption of every message box.  A second instance, and the quit
// gesture, find the running one by it.
#pragma once

#include <windows.h>

extern const WCHAR caption[];
