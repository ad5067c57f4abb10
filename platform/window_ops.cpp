#include "platform/window_ops.h"

HWND TopLevelWindow(HWND window) {
    HWND parent;
    while ((parent = GetParent(window)) != NULL) window = parent;
    return window;
}

void ChangeExStyle(HWND window, LONG remove, LONG add) {
    LONG style = GetWindowLongW(window, GWL_EXSTYLE);
    SetWindowLongW(window, GWL_EXSTYLE, (style & ~remove) | add);
}

// SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER |
// SWP_NOSENDCHANGING: the z-order alone.
static const UINT Z_ORDER_ONLY = 0x613;
static_assert(Z_ORDER_ONLY == (SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER |
                               SWP_NOSENDCHANGING),
              "z-order flags");

void SetZOrderOnly(HWND window, HWND insertAfter) {
    SetWindowPos(window, insertAfter, 0, 0, 0, 0, Z_ORDER_ONLY);
}

void RaiseAboveTopmost(HWND window) { SetZOrderOnly(window, HWND_TOPMOST); }

void RunQuietDialog(WORD id, DLGPROC proc) {
    // A hidden owner of this thread's own: an owned window never gets a
    // taskbar button, on Windows as with its tool-window style, and in
    // shells that look at the owner alone (Wine's taskbar shows every
    // visible unowned window).  Of this thread, so that no other thread's
    // input is tied to this one's.
    HINSTANCE instance = GetModuleHandleW(NULL);
    HWND owner = CreateWindowExW(WS_EX_TOOLWINDOW, L"Static", NULL, WS_POPUP, 0, 0, 0, 0, NULL,
                                 NULL, instance, NULL);
    HWND dialog = CreateDialogParamW(instance, MAKEINTRESOURCEW(id), owner, proc, 0);
    if (dialog != NULL) {
        MSG msg;
        while (GetMessageW(&msg, NULL, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (owner != NULL) DestroyWindow(owner);
}

void EndQuietDialog(HWND dialog) {
    // The loop runs on this thread alone, for this dialog alone: its quit
    // message ends nothing else.
    if (DestroyWindow(dialog)) PostQuitMessage(0);
}
