// Window queries that the hook, the gesture actions and the exclusion test
// share.
#pragma once

#include <windows.h>

// The window itself when it has no parent, else its top-level ancestor.
HWND TopLevelWindow(HWND window);
