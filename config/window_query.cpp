#include "config/window_query.h"

HWND TopLevelWindow(HWND window) {
    HWND parent;
    while ((parent = GetParent(window)) != NULL) window = parent;
    return window;
}
