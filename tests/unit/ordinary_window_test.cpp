// Which windows the window actions of a gesture may hit.
#include <gtest/gtest.h>
#include <windows.h>

#include "gesture/gesture_actions.h"

namespace {

HWND CreateTopLevel(const WCHAR* className, DWORD style) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = className;
    RegisterClassExW(&wc);
    return CreateWindowExW(WS_EX_TOOLWINDOW, className, L"target", style, 0, 0, 40, 40, NULL, NULL,
                           GetModuleHandleW(NULL), NULL);
}

TEST(OrdinaryWindowTest, OnlyVisibleProgramWindowsAreOrdinary) {
    struct Case {
        const WCHAR* className;
        DWORD style;
        bool ordinary;
    } cases[] = {
        {L"PwOrdinaryTarget", WS_POPUP | WS_VISIBLE, true},
        {L"PwOrdinaryTarget", WS_POPUP, false},           // hidden
        {L"shell_traywnd", WS_POPUP | WS_VISIBLE, false},  // the taskbar, any case
    };
    for (const Case& c : cases) {
        HWND window = CreateTopLevel(c.className, c.style);
        ASSERT_NE(window, (HWND)NULL);
        EXPECT_EQ(IsOrdinaryWindow(window) != FALSE, c.ordinary) << c.className << " " << c.style;
        DestroyWindow(window);
    }
}

// Without a shell window over it (Wine's desktop, a session without
// Explorer) the desktop window itself lies under a bare point; closing it
// would end the session.
TEST(OrdinaryWindowTest, DesktopWindowIsNotOrdinary) {
    EXPECT_FALSE(IsOrdinaryWindow(GetDesktopWindow()));
    EXPECT_FALSE(IsOrdinaryWindow(NULL));
}

}  // namespace
