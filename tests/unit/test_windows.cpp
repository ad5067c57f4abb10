#include "tests/unit/test_windows.h"

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "platform/thread_start.h"

// The program starts its thread starter before it installs the hook; so do
// the tests, whose hooks hand their trails and actions to it.
namespace {
class ThreadStarterEnvironment : public ::testing::Environment {
public:
    void SetUp() override { StartThreadStarter(); }
};
const ::testing::Environment* const threadStarterEnvironment =
    ::testing::AddGlobalTestEnvironment(new ThreadStarterEnvironment);
}  // namespace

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

static DWORD WINAPI AnswerMessageBoxThread(LPVOID argument) {
    MessageBoxAnswer& box = *static_cast<MessageBoxAnswer*>(argument);
    DWORD start = GetTickCount();
    HWND dialog = NULL;
    while ((dialog = FindWindowW(L"#32770", box.caption)) == NULL &&
           GetTickCount() - start < box.timeoutMs)
        Sleep(20);
    if (dialog == NULL) return 0;
    box.seen = TRUE;
    // Its buttons get their final styles while it is set up, before it shows.
    while (!IsWindowVisible(dialog) && GetTickCount() - start < box.timeoutMs) Sleep(20);
    // The default button is the one drawn as such, which Enter presses.
    const int buttons[] = {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO};
    for (int id : buttons) {
        HWND button = GetDlgItem(dialog, id);
        if (button != NULL && (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            box.defaultButton = id;
    }
    GetDlgItemTextW(dialog, 0xFFFF, box.text, ARRAYSIZE(box.text));  // the text's static control
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(box.answer, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, box.answer)));
    return 0;
}

void StartAnsweringMessageBox(MessageBoxAnswer& box, const WCHAR* caption, int answer,
                              DWORD timeoutMs) {
    box.caption = caption;
    box.answer = answer;
    box.timeoutMs = timeoutMs;
    box.seen = FALSE;
    box.defaultButton = 0;
    box.text[0] = L'\0';
    box.thread = CreateThread(NULL, 0, AnswerMessageBoxThread, &box, 0, NULL);
}

void FinishAnsweringMessageBox(MessageBoxAnswer& box) {
    if (box.thread == NULL) return;
    WaitForSingleObject(box.thread, box.timeoutMs + 5000);
    CloseHandle(box.thread);
    box.thread = NULL;
}

HWND CreateTestMainWindow() {
    mainWindow = CreateWindowExW(0, caption, caption, WS_POPUPWINDOW, 0, 0, 10, 10, NULL, NULL,
                                 GetModuleHandleW(NULL), NULL);
    return mainWindow;
}
