#include "platform/window_reach_logic.h"

#include <wchar.h>

// The hosts register their classes exactly as written here, so an exact
// comparison is enough.
static const WCHAR* const postIgnoringClasses[] = {
    L"Windows.UI.Core.CoreWindow",
    L"ApplicationFrameWindow",
    L"Windows.UI.Input.InputSite.WindowClass",
    L"Microsoft.UI.Content.DesktopChildSiteBridge",
    L"WinUIDesktopWin32WindowClass",
};

BOOL IsPostIgnoringClass(const WCHAR* className) {
    for (const WCHAR* known : postIgnoringClasses) {
        if (wcscmp(className, known) == 0) return TRUE;
    }
    return FALSE;
}

BOOL TargetRunsAboveUs(DWORD own, DWORD target) {
    // Without a level of our own there is nothing to compare with: post as
    // on a system without levels.
    if (own == INTEGRITY_NONE || own == INTEGRITY_UNKNOWN) return FALSE;
    if (target == INTEGRITY_NONE) return FALSE;
    if (target == INTEGRITY_UNKNOWN) return TRUE;
    return target > own;
}
