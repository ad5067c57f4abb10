// Keeps the release of a held hotkey from meaning anything by itself.
// Windows reads Alt pressed and released with nothing between as a request
// for the menu bar, and Win alone as the Start menu; when the hook swallows
// the mouse input made while the key was held, the target sees just that.
#pragma once

#include <windows.h>

// The virtual key injected between the press and the release: unassigned,
// so no program acts on it.  (0x07 would open the Game Bar.)
enum { MASK_KEY = 0xE8 };

// TRUE for the hotkeys whose lone tap opens something: Alt and Win.
BOOL HotkeyNeedsMask(INT virtualKey);

// Injects a press and release of MASK_KEY when `virtualKey` needs a mask.
// Queued input: it never waits for any window.
void MaskHotkeyRelease(INT virtualKey);
