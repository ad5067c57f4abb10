// Entry point: one instance, a hidden main window, the mouse hook and the
// message loop.  The exit code is 0 on every path.
#include <windows.h>
#include <gdiplus.h>

#include "app/binding_window.h"
#include "app/main_window.h"
#include "app/options_window.h"
#include "input/hook_watch.h"
#include "input/mouse_hook.h"
#include "platform/display.h"
#include "platform/full_screen.h"
#include "platform/resource_text.h"
#include "platform/system_dll.h"
#include "platform/thread_start.h"
#include "res/resource.h"
#include "res/version.h"

// "Local\\": one instance per logon session, not per machine.
static const WCHAR instanceMutexName[] = L"Local\\" PW_CAPTION_TEXT " instance";

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Before anything can load a DLL: a DLL lying beside the program (in a
    // Downloads folder, say) must never be taken for a system DLL.
    RestrictDllSearch();
    InitDisplay();

    // Without GDI+ this fails quietly, and the indicator and the trail
    // draw nothing; the rest of the program works.
    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, NULL);

    // Two starts within a few milliseconds (autostart and a double click at
    // logon) can both pass the window test before either has made its
    // window; the first to create this session-wide mutex wins.  The handle
    // stays open for the life of the process.
    HANDLE instanceMutex = CreateMutexW(NULL, FALSE, instanceMutexName);
    if (instanceMutex != NULL && GetLastError() == ERROR_ALREADY_EXISTS) return 0;
    if (FindWindowW(caption, caption) != NULL) return 0;

    RegisterMainClass(instance);
    if (!CreateMainWindow(instance)) return 0;

    // The hook hands the starts of the trail's and the actions' threads over.
    StartThreadStarter();
    if (!InstallMouseHook(instance)) {
        WCHAR text[64];
        LoadResourceText(IDS_HOOK_FAILED, text);
        MessageBoxW(NULL, text, caption, MB_OK);
        return 0;
    }
    WatchMouseHook(mainWindow);
    WatchFullScreen();

    MSG msg = {};
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        if (IsBindingWindowMessage(&msg)) continue;
        if (IsOptionsWindowMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }

    Gdiplus::GdiplusShutdown(gdiplusToken);
    UnhookWindowsHookEx(mouseHook);
    StopWatchingFullScreen();
    return static_cast<int>(msg.wParam);
}
