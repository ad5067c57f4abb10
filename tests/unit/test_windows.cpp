#include "tests/unit/test_windows.h"

std::vector<LoggedCommand> loggedCommands;

static LRESULT CALLBACK LoggingWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged and not handed on: a test window never really closes or
    // minimises itself on a command, so one test cannot disturb the next.
    if (message == WM_SYSCOMMAND) {
        loggedCommands.push_back({hwnd, wParam & 0xFFF0});
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND CreateTestWindow(const WCHAR* className, const WCHAR* title, HWND parent, BOOL visible,
                      RECT rect) {
    WNDCLASSW wc = {};
    if (!GetClassInfoW(GetModuleHandleW(NULL), className, &wc)) {
        wc.lpfnWndProc = LoggingWndProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = className;
        RegisterClassW(&wc);
    }
    DWORD style = (parent ? WS_CHILD : WS_OVERLAPPEDWINDOW) | (visible ? WS_VISIBLE : 0);
    return CreateWindowExW(0, className, title, style, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, parent, NULL,
                           GetModuleHandleW(NULL), NULL);
}

void PumpMessages(DWORD ms) {
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

std::wstring BuiltProgramPath(const WCHAR* name) {
    WCHAR path[MAX_PATH];
    GetModuleFileNameW(NULL, path, MAX_PATH);
    std::wstring p(path);
    return p.substr(0, p.find_last_of(L'\\') + 1) + name;
}
