// The gesture bindings a new INI file starts with, so that a first start
// already does something useful with the mouse: back and forward in a
// browser, and the three window sizes.  Only a file the program creates is
// given them (settings.cpp); a user's file, even an empty one, never is.
#pragma once

#include <windows.h>

struct StarterBinding {
    const WCHAR* arrows;  // the key: the gesture's arrows
    const WCHAR* value;   // an action's number or "按键:" and a chord
};

// The section the gesture reader looks the bindings up in, "鼠标手势".
extern const WCHAR starterBindingSection[];

// In the order they are written.
extern const StarterBinding starterBindings[];
extern const INT starterBindingCount;
