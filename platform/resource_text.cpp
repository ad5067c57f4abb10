/*
 * Reads the executable's string resources; a missing one gives 0 and an empty text.
 */
#include "platform/resource_text.h"

INT LoadResourceText(UINT id, WCHAR* text, INT capacity) {
    if (capacity <= 0) return 0;
    INT length = LoadStringW(GetModuleHandleW(NULL), id, text, capacity);
    if (length <= 0) {
        text[0] = L'\0';
        return 0;
    }
    return length;
}
