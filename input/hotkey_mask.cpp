/*
 * Alt and Win are masked by injecting MASK_KEY down and then up in a single SendInput call.
 */
#include "input/hotkey_mask.h"

BOOL HotkeyNeedsMask(INT virtualKey) {
    switch (virtualKey) {
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN: return TRUE;
    }
    return FALSE;
}

void MaskHotkeyRelease(INT virtualKey) {
    if (!HotkeyNeedsMask(virtualKey)) return;
    INPUT keys[2];
    ZeroMemory(keys, sizeof keys);
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = MASK_KEY;
    // Only the second entry is a key-up; the zeroed first one stays a press.
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}
