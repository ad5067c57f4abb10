// Texts from the program's string table, in the block of the user's UI
// language that the system picks.
#pragma once

#include <windows.h>

// Copies string resource `id` into `text` (at most `capacity` units with
// the NUL) and returns its length; an empty text and 0 when there is none.
INT LoadResourceText(UINT id, WCHAR* text, INT capacity);

template <INT Capacity>
INT LoadResourceText(UINT id, WCHAR (&text)[Capacity]) {
    return LoadResourceText(id, text, Capacity);
}
